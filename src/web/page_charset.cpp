#include "web/page_charset.h"

#include <cstdint>
#include <cstring>

#include "platform/charset.h"
#include "web/sjis_text.h"

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr unsigned char kEsc = 0x1B;

unsigned char ByteAt(std::string_view s, size_t i) {
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

// A bounded output that always leaves room for the terminating NUL and
// never writes half of a two-byte character.
class SjisOutput {
 public:
  SjisOutput(char* out, size_t size) : m_out(out), m_size(size) {}
  bool Put(unsigned char b) {
    if (m_used + 1 >= m_size) return false;
    m_out[m_used++] = static_cast<char>(b);
    return true;
  }
  // A JIS X 0208 row and cell byte as Shift_JIS.
  bool PutJisPair(unsigned char j1, unsigned char j2) {
    if (m_used + 2 >= m_size) return false;
    int s1 = ((static_cast<int>(j1) - 33) >> 1) + 193;
    if (j1 < 95) s1 -= 64;
    int s2 = (j1 & 1) ? j2 + 31 : j2 + 125;
    if (s2 >= 127) ++s2;
    m_out[m_used++] = static_cast<char>(s1 & 0xFF);
    m_out[m_used++] = static_cast<char>(s2 & 0xFF);
    return true;
  }
  size_t Finish() {
    if (m_size > 0) m_out[m_used] = '\0';
    return m_used;
  }

 private:
  char* m_out;
  size_t m_size;
  size_t m_used = 0;
};

}  // namespace

// The length of the leading run of bytes that are neither 0x80 or more nor
// ESC, eight at a time: pages are mostly such bytes.
static size_t PlainAsciiPrefix(std::string_view s) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kEscs = kOnes * kEsc;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    const uint64_t escs = word ^ kEscs;  // a zero byte where ESC was
    if ((word & kHighBits) != 0 || ((escs - kOnes) & ~escs & kHighBits) != 0) break;
  }
  return i;
}

EncodingClass DetectEncoding(std::string_view s) {
  size_t firstHigh = npos;
  bool hasEsc = false;
  for (size_t i = PlainAsciiPrefix(s); i < s.size(); ++i) {
    const unsigned char b = ByteAt(s, i);
    if (b >= 0x80) {
      firstHigh = i;
      break;
    }
    if (b == kEsc) hasEsc = true;
  }
  if (firstHigh == npos && !hasEsc) return ENCODING_ASCII;

  const size_t asciiEnd = firstHigh == npos ? s.size() : firstHigh;
  for (size_t i = 0; i + 2 < asciiEnd; ++i) {
    const unsigned char final = ByteAt(s, i + 2);
    if (ByteAt(s, i) == kEsc && (s[i + 1] == '$' || s[i + 1] == '(') && final >= 0x40 &&
        final <= 0x4F) {
      return ENCODING_JIS;
    }
  }

  // EUC-JP unless a byte pair is impossible there. Full-width alphanumerics,
  // hiragana and katakana (rows 0xA3 to 0xA5) settle it at once.
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = ByteAt(s, i);
    const unsigned char n = ByteAt(s, i + 1);
    if (b >= 0x80 && b <= 0x9F && n < 0xA0) return ENCODING_SJIS;
    if (b == 0x8E) {
      i += 2;
    } else if (b >= 0xA0) {
      if (b == 0xA3 || b == 0xA4 || b == 0xA5) return ENCODING_EUC;
      if (n < 0xA0) return ENCODING_SJIS;
      i += 2;
    } else {
      ++i;
    }
  }
  return ENCODING_EUC;
}

size_t EucToSjis(std::string_view in, char* out, size_t outSize) {
  SjisOutput output(out, outSize);
  for (size_t i = 0; i < in.size();) {
    const unsigned char c = ByteAt(in, i);
    const unsigned char n = ByteAt(in, i + 1);
    if (c < 0xA1 || c == 0xFF || n < 0xA1 || n == 0xFF) {
      if (c == 0x8E) {
        // SS2: the next byte is a half-width katakana. A lone SS2 at the very
        // end has nothing to introduce and is dropped.
        if (i + 1 >= in.size() || !output.Put(n)) break;
        i += 2;
      } else {
        if (!output.Put(c)) break;
        ++i;
      }
    } else {
      if (!output.PutJisPair(c & 0x7F, n & 0x7F)) break;
      i += 2;
    }
  }
  return output.Finish();
}

size_t JisToSjis(std::string_view in, char* out, size_t outSize) {
  enum class State { kAscii, kDouble, kKana };
  State state = State::kAscii;
  SjisOutput output(out, outSize);
  for (size_t i = 0; i < in.size();) {
    const unsigned char c = ByteAt(in, i);
    if (c == kEsc) {
      // An escape sequence cut off by the end of the text is dropped.
      if (i + 2 >= in.size()) break;
      if (in[i + 2] == 'I') {
        state = State::kKana;
      } else if (in[i + 1] == '$') {
        state = State::kDouble;
      } else {
        state = State::kAscii;
      }
      i += 3;
      continue;
    }
    bool written = true;
    if (state == State::kDouble && i + 1 < in.size() && ByteAt(in, i + 1) != kEsc) {
      written = output.PutJisPair(c, ByteAt(in, i + 1));
      i += 2;
    } else {
      // A lone byte of the double-byte state (before an escape or at the end)
      // is copied as it is.
      written = output.Put(state == State::kKana ? static_cast<unsigned char>(c + 0x80) : c);
      ++i;
    }
    if (!written) break;
  }
  return output.Finish();
}

std::string ConvertToSjis(std::string_view text) {
  const EncodingClass encoding = DetectEncoding(text);
  if (encoding != ENCODING_EUC && encoding != ENCODING_JIS) return std::string(text);
  std::string out(text.size() + 1, '\0');
  const size_t n = encoding == ENCODING_EUC ? EucToSjis(text, out.data(), out.size())
                                            : JisToSjis(text, out.data(), out.size());
  out.resize(n);
  return out;
}

void Utf8ToAnsi(std::string& text) {
  text =
      platform::ConvertEncodingLenient(text, platform::Encoding::Utf8, platform::Encoding::Cp932);
}

bool FixDeclaredCharset(MemBuffer& page) {
  const std::string_view v = page.view();
  const size_t head = web::FindText(v, "</head>");
  if (head == npos) return true;
  const size_t charset = web::FindText(v, "charset", 0, head);
  if (charset == npos) return true;
  const size_t quote = web::FindText(v, "\"", charset + 6);
  if (quote == npos || quote >= head) return false;
  const size_t eq = web::FindText(v, "=", charset + 6, quote);
  if (eq == npos) return true;

  const std::string_view value = v.substr(eq + 1, quote - eq - 1);
  if (value.size() > 15) return false;
  const auto has = [value](std::string_view word) { return web::FindText(value, word) != npos; };
  if (has("shift") || has("sjis")) return false;
  if (!has("euc-jp") && !has("jis") && !has("iso-2022-jp")) return false;

  const int at = static_cast<int>(eq + 1);
  page.Delete(at, static_cast<int>(value.size()));
  page.Insert(at, "Shift_JIS");
  return true;
}

void ConvertPageToSjis(MemBuffer& page) {
  // The conversions write a NUL-terminated result; a NUL inside the page
  // would cut it short.
  page.ReplaceByte(0, ' ', true);
  const EncodingClass encoding = DetectEncoding(page.view());
  if (encoding == ENCODING_EUC || encoding == ENCODING_JIS)
    page = MemBuffer(ConvertToSjis(page.view()));
}
