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

bool InRange(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

// The number of bytes that cannot start or continue an EUC-JP character.
size_t EucErrors(std::string_view s) {
  size_t errors = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = ByteAt(s, i);
    if (b < 0x80) {
      ++i;
    } else if (b == 0x8E && InRange(ByteAt(s, i + 1), 0xA1, 0xDF)) {
      i += 2;  // half-width katakana
    } else if (b == 0x8F && InRange(ByteAt(s, i + 1), 0xA1, 0xFE) &&
               InRange(ByteAt(s, i + 2), 0xA1, 0xFE)) {
      i += 3;  // JIS X 0212
    } else if (InRange(b, 0xA1, 0xFE) && InRange(ByteAt(s, i + 1), 0xA1, 0xFE)) {
      i += 2;
    } else {
      ++errors;
      ++i;
    }
  }
  return errors;
}

// The number of bytes that cannot start or continue a Shift_JIS character.
size_t SjisErrors(std::string_view s) {
  size_t errors = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = ByteAt(s, i);
    const unsigned char n = ByteAt(s, i + 1);
    if (b < 0x80 || InRange(b, 0xA1, 0xDF)) {
      ++i;
    } else if ((InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC)) &&
               (InRange(n, 0x40, 0x7E) || InRange(n, 0x80, 0xFC))) {
      i += 2;
    } else {
      ++errors;
      ++i;
    }
  }
  return errors;
}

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

  // Valid UTF-8 first: no EUC-JP or Shift_JIS text of any length is, while
  // the byte walks below would each accept much of it.
  const std::string_view rest = s.substr(asciiEnd);
  if (platform::IsValidUtf8(rest)) return firstHigh == npos ? ENCODING_EUC : ENCODING_UTF8;

  // Then by byte structure: the encoding under which fewer bytes are out
  // of place. Shift_JIS lead bytes 0x81 to 0x9F (kanji, kana) are no EUC-JP
  // lead bytes, so a page starting with a Shift_JIS "う" is not mistaken.
  // Text valid in both (EUC-JP kana and kanji read as Shift_JIS half-width
  // katakana) is EUC-JP.
  const size_t euc = EucErrors(rest);
  const size_t sjis = SjisErrors(rest);
  return euc < sjis || euc == 0 ? ENCODING_EUC : ENCODING_SJIS;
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

namespace {

enum class Declaration { kSilent, kJapanese, kOther };

// What the page's head says of its charset; for kJapanese, where the
// declared value lies.
Declaration ReadDeclaration(std::string_view v, size_t& valueAt, size_t& valueLength) {
  const size_t head = web::FindText(v, "</head>");
  if (head == npos) return Declaration::kSilent;
  const size_t charset = web::FindText(v, "charset", 0, head);
  if (charset == npos) return Declaration::kSilent;
  const size_t quote = web::FindText(v, "\"", charset + 6);
  if (quote == npos || quote >= head) return Declaration::kOther;
  const size_t eq = web::FindText(v, "=", charset + 6, quote);
  if (eq == npos) return Declaration::kSilent;

  const std::string_view value = v.substr(eq + 1, quote - eq - 1);
  if (value.size() > 15) return Declaration::kOther;
  const auto has = [value](std::string_view word) { return web::FindText(value, word) != npos; };
  if (has("shift") || has("sjis")) return Declaration::kOther;
  if (!has("euc-jp") && !has("jis") && !has("iso-2022-jp")) return Declaration::kOther;
  valueAt = eq + 1;
  valueLength = value.size();
  return Declaration::kJapanese;
}

void Relabel(MemBuffer& page, size_t valueAt, size_t valueLength) {
  const int at = static_cast<int>(valueAt);
  page.Delete(at, static_cast<int>(valueLength));
  page.Insert(at, "Shift_JIS");
}

}  // namespace

bool FixDeclaredCharset(MemBuffer& page) {
  size_t at = 0;
  size_t length = 0;
  const Declaration declaration = ReadDeclaration(page.view(), at, length);
  if (declaration == Declaration::kJapanese) Relabel(page, at, length);
  return declaration != Declaration::kOther;
}

void ConvertPageToSjis(MemBuffer& page) {
  // The conversions write a NUL-terminated result; a NUL inside the page
  // would cut it short.
  page.ReplaceByte(0, ' ', true);
  const EncodingClass encoding = DetectEncoding(page.view());
  if (encoding == ENCODING_EUC || encoding == ENCODING_JIS)
    page = MemBuffer(ConvertToSjis(page.view()));
}

namespace {

bool NamesEucOrJis(std::string_view charset) {
  if (web::FindText(charset, "shift") != npos || web::FindText(charset, "sjis") != npos) {
    return false;
  }
  return web::FindText(charset, "euc-jp") != npos || web::FindText(charset, "jis") != npos ||
         web::FindText(charset, "iso-2022-jp") != npos;
}

}  // namespace

std::string CharsetOfContentType(std::string_view contentType) {
  const size_t at = web::FindText(contentType, "charset=");
  if (at == npos) return std::string();
  std::string value;
  for (size_t i = at + 8; i < contentType.size(); ++i) {
    const char c = contentType[i];
    if (c == '"' || c == '\'') {
      if (value.empty()) continue;
      break;
    }
    if (c == ';' || c == ' ' || c == '\t' || c == ',') break;
    value += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return value;
}

void ConvertJapanesePage(MemBuffer& page, std::string_view httpCharset) {
  size_t at = 0;
  size_t length = 0;
  const Declaration declaration = ReadDeclaration(page.view(), at, length);
  if (declaration == Declaration::kOther) return;
  // The page's own declaration wins over the header; the header over
  // detection.
  if (declaration == Declaration::kSilent && !httpCharset.empty() && !NamesEucOrJis(httpCharset)) {
    return;
  }
  // NUL bytes are plain bytes to detection, so it may run before they go.
  const EncodingClass encoding = DetectEncoding(page.view());
  if (encoding == ENCODING_UTF8) return;
  // The conversions write a NUL-terminated result; a NUL inside the page
  // would cut it short.
  page.ReplaceByte(0, ' ', true);
  if (encoding != ENCODING_EUC && encoding != ENCODING_JIS) return;
  const std::string_view text = page.view();
  std::string out(text.size() + 1, '\0');
  out.resize(encoding == ENCODING_EUC ? EucToSjis(text, out.data(), out.size())
                                      : JisToSjis(text, out.data(), out.size()));
  page = MemBuffer(out);
  // The declaration sits in the ASCII head; find it again in the converted
  // bytes.
  if (declaration == Declaration::kJapanese &&
      ReadDeclaration(page.view(), at, length) == Declaration::kJapanese) {
    Relabel(page, at, length);
  }
}
