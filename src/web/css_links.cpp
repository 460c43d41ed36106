/*
 * Finds the url() values and @import targets in CSS text and converts a value between its raw CSS
 * form and the URL it stands for. FindCssLinks walks the bytes once, skipping comments, strings
 * and escapes, and records each link as a byte range with its quote. DecodeCssValue turns such a
 * range into a URL, and EncodeCssValue writes a new URL back for the same quote.
 */
#include "web/css_links.h"

#include <cstdint>

#include "web/char_refs.h"

namespace {

bool IsCssBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithFolded(std::string_view text, size_t pos, std::string_view lower) {
  if (pos + lower.size() > text.size()) return false;
  for (size_t i = 0; i < lower.size(); ++i) {
    if (Fold(text[pos + i]) != lower[i]) return false;
  }
  return true;
}

bool IsNameChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || b >= 0x80;
}

// A backslash escapes the next byte unless it is the second byte of a
// double-byte character.
bool IsEscape(std::string_view text, size_t pos) {
  return text[pos] == '\\' && (pos == 0 || static_cast<unsigned char>(text[pos - 1]) < 0x80);
}

// The end of the string whose opening quote is at `open`: the closing quote,
// or the line break or end of text that ends an unterminated string.
size_t StringEnd(std::string_view text, size_t open) {
  const char quote = text[open];
  size_t p = open + 1;
  while (p < text.size()) {
    const char c = text[p];
    // A line break ends an unterminated string. An escape steps two bytes, so an escaped quote
    // does not close it.
    if (c == quote || c == '\n' || c == '\r' || c == '\f') return p;
    p += IsEscape(text, p) ? 2 : 1;
  }
  return text.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<CssLink> FindCssLinks(std::string_view css) {
  std::vector<CssLink> links;
  const size_t size = css.size();
  bool afterImport = false;  // the next string or url() is an @import target
  size_t p = 0;
  while (p < size) {
    const char c = css[p];
    if (c == '/' && p + 1 < size && css[p + 1] == '*') {
      const size_t close = css.find("*/", p + 2);
      // An unterminated comment runs to the end of the text.
      p = close == std::string_view::npos ? size : close + 2;
      continue;
    }
    if (c == '"' || c == '\'') {
      const size_t end = StringEnd(css, p);
      // Any other string is skipped whole, so a "url(" inside it is not taken for a link. An
      // unterminated string gives end == size, so p passes the end and the scan stops.
      if (afterImport) links.push_back({p + 1, end, c, true});
      afterImport = false;
      p = end + 1;
      continue;
    }
    if (IsEscape(css, p)) {
      p += 2;
      continue;
    }
    // "@import" is seven bytes; the name check keeps "@importer" from matching.
    if (c == '@' && StartsWithFolded(css, p + 1, "import") &&
        (p + 7 >= size || !IsNameChar(css[p + 7]))) {
      afterImport = true;
      p += 7;
      continue;
    }
    if ((c == 'u' || c == 'U') && StartsWithFolded(css, p, "url(") &&
        (p == 0 || !IsNameChar(css[p - 1]))) {
      size_t q = p + 4;
      while (q < size && IsCssBlank(css[q])) ++q;
      if (q < size && (css[q] == '"' || css[q] == '\'')) {
        const size_t end = StringEnd(css, q);
        links.push_back({q + 1, end, css[q], afterImport});
        size_t close = end + 1;
        while (close < size && css[close] != ')') ++close;
        p = close + 1;
      } else {
        size_t close = q;
        while (close < size && css[close] != ')') close += IsEscape(css, close) ? 2 : 1;
        // Without its ")" the value is no url() token.
        if (close >= size) break;
        size_t end = close;
        while (end > q && IsCssBlank(css[end - 1])) --end;
        if (end > q) links.push_back({q, end, 0, afterImport});
        p = close + 1;
      }
      afterImport = false;
      continue;
    }
    // Blanks and comments between @import and its target keep the flag; any other byte clears it.
    if (afterImport && !IsCssBlank(c)) afterImport = false;
    ++p;
  }
  return links;
}

std::string DecodeCssValue(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  size_t p = 0;
  while (p < raw.size()) {
    // A backslash as the last byte has nothing to escape and is kept as written.
    if (!IsEscape(raw, p) || p + 1 >= raw.size()) {
      out += raw[p++];
      continue;
    }
    ++p;  // the backslash
    if (raw[p] == '\n' || raw[p] == '\f') {
      ++p;
      continue;
    }
    if (raw[p] == '\r') {
      p += p + 1 < raw.size() && raw[p + 1] == '\n' ? 2 : 1;
      continue;
    }
    // A non-hex escaped byte stands for itself, so "\)" gives ")".
    if (HexValue(raw[p]) < 0) {
      out += raw[p++];
      continue;
    }
    uint32_t cp = 0;
    size_t digits = 0;
    // At most six hex digits, and one blank after them belongs to the escape: "\26 b" gives "&b".
    while (p < raw.size() && digits < 6 && HexValue(raw[p]) >= 0) {
      cp = cp * 16 + static_cast<uint32_t>(HexValue(raw[p]));
      ++p;
      ++digits;
    }
    if (p < raw.size() && IsCssBlank(raw[p])) ++p;
    AppendUrlCodePoint(out, cp);
  }
  return out;
}

std::string EncodeCssValue(std::string_view value, char quote) {
  std::string out;
  out.reserve(value.size() + 4);
  for (const char c : value) {
    // In an unquoted url() a blank, quote or parenthesis would end or break the token, so each
    // gets a backslash.
    const bool escape =
        c == '\\' || (quote != 0 && c == quote) ||
        (quote == 0 && (IsCssBlank(c) || c == '"' || c == '\'' || c == '(' || c == ')'));
    if (escape) out += '\\';
    out += c;
  }
  return out;
}
