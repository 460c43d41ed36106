// Character-set conversion over glibc iconv. This is the only file of the
// program that includes <iconv.h>; everything else converts through the
// functions declared in charset.h.
#include "platform/charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <utility>

namespace platform {
namespace {

const char* IconvName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Cp932:
      // "CP932" rather than "SHIFT_JIS": the Windows code page, where 0x5C is
      // the backslash and 0x7E the tilde, with the NEC and IBM extensions.
      return "CP932";
    case Encoding::EucJp:
      return "EUC-JP";
    case Encoding::Iso2022Jp:
      return "ISO-2022-JP";
    case Encoding::Utf8:
      return "UTF-8";
  }
  return "UTF-8";
}

// One conversion descriptor, closed on destruction.
class Iconv {
 public:
  Iconv(Encoding from, Encoding to) : m_cd(iconv_open(IconvName(to), IconvName(from))) {}
  ~Iconv() {
    if (IsValid()) iconv_close(m_cd);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool IsValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return m_cd; }
  // Back to the initial shift state, discarding any output that would produce.
  void Reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t m_cd;
};

// The converted text, grown on demand; `used` bytes of `text` are output.
class Output {
 public:
  explicit Output(size_t expected) { m_text.resize(expected < 16 ? 16 : expected); }

  char* Cursor() { return m_text.data() + m_used; }
  size_t Room() const { return m_text.size() - m_used; }
  void Advance(char* cursor) { m_used = static_cast<size_t>(cursor - m_text.data()); }
  void Grow() { m_text.resize(m_text.size() * 2); }
  void Append(std::string_view bytes) {
    while (Room() < bytes.size()) Grow();
    m_text.replace(m_used, bytes.size(), bytes);
    m_used += bytes.size();
  }
  std::string Take() {
    m_text.resize(m_used);
    return std::move(m_text);
  }

 private:
  std::string m_text;
  size_t m_used = 0;
};

// Converts `in` from `pos` on until everything is consumed (returns 0) or a
// byte sequence fails (returns EILSEQ or EINVAL, with `pos` at its first
// byte). Output that does not fit is handled by growing `out`.
int ConvertFrom(const Iconv& cd, std::string_view in, size_t& pos, Output& out) {
  while (pos < in.size()) {
    char* inPtr = const_cast<char*>(in.data() + pos);
    size_t inLeft = in.size() - pos;
    char* outPtr = out.Cursor();
    size_t outLeft = out.Room();
    size_t result = iconv(cd.Get(), &inPtr, &inLeft, &outPtr, &outLeft);
    int error = (result == static_cast<size_t>(-1)) ? errno : 0;
    pos = static_cast<size_t>(inPtr - in.data());
    out.Advance(outPtr);
    if (error == E2BIG) {
      out.Grow();
    } else if (error != 0) {
      return error;
    }
  }
  return 0;
}

// Writes whatever returns a stateful encoding (ISO-2022-JP) to its initial
// state, so the output ends in ASCII mode. False only on a real failure.
bool Flush(const Iconv& cd, Output& out) {
  for (;;) {
    char* outPtr = out.Cursor();
    size_t outLeft = out.Room();
    size_t result = iconv(cd.Get(), nullptr, nullptr, &outPtr, &outLeft);
    out.Advance(outPtr);
    if (result != static_cast<size_t>(-1)) return true;
    if (errno != E2BIG) return false;
    out.Grow();
  }
}

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0.
size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Length of the character that starts `text` in `from` when it is a
// well-formed character (one that simply has no form in the target), else 1:
// an undecodable byte is skipped alone so the bytes after it still convert.
class CharMeasure {
 public:
  explicit CharMeasure(Encoding from) : m_from(from) {}

  size_t Length(std::string_view text) {
    if (m_from == Encoding::Utf8) {
      size_t length = Utf8SequenceLength(text);
      return length == 0 ? 1 : length;
    }
    if (m_from == Encoding::Iso2022Jp) return 1;  // stateful: no character boundaries to find
    if (!m_decoder) {
      m_decoder = std::make_unique<Iconv>(m_from, Encoding::Utf8);
    }
    if (!m_decoder->IsValid()) return 1;
    // CP932 characters have at most two bytes, EUC-JP ones at most three.
    for (size_t length = 1; length <= 3 && length <= text.size(); ++length) {
      m_decoder->Reset();
      char* inPtr = const_cast<char*>(text.data());
      size_t inLeft = length;
      char buffer[16];
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      if (iconv(m_decoder->Get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) {
        return inLeft == 0 ? length : 1;
      }
      if (errno != EINVAL) return 1;
    }
    return 1;
  }

 private:
  Encoding m_from;
  std::unique_ptr<Iconv> m_decoder;
};

}  // namespace

bool ConvertEncoding(std::string_view in, Encoding from, Encoding to, std::string& out) {
  out.clear();
  if (in.empty()) return true;
  Iconv cd(from, to);
  if (!cd.IsValid()) return false;
  Output output(in.size() * 2);
  size_t pos = 0;
  if (ConvertFrom(cd, in, pos, output) != 0) return false;
  if (!Flush(cd, output)) return false;
  out = output.Take();
  return true;
}

std::string ConvertEncodingLenient(std::string_view in, Encoding from, Encoding to) {
  if (in.empty()) return std::string();
  Iconv cd(from, to);
  if (!cd.IsValid()) return std::string(in);
  Output output(in.size() * 2);
  CharMeasure measure(from);
  size_t pos = 0;
  for (;;) {
    int error = ConvertFrom(cd, in, pos, output);
    if (error == 0) break;
    if (error != EILSEQ && error != EINVAL) {
      output.Append(in.substr(pos));  // nothing else is expected; keep the rest as it is
      break;
    }
    // Copied bytes go out in the target's initial state (ASCII for
    // ISO-2022-JP), not inside a double-byte run.
    Flush(cd, output);
    size_t length = measure.Length(in.substr(pos));
    output.Append(in.substr(pos, length));
    pos += length;
  }
  Flush(cd, output);
  return output.Take();
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t length = Utf8SequenceLength(text.substr(pos));
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

}  // namespace platform
