/*
 * Decodes HTML character references in attribute values into URL text, and encodes values for
 * writing them back. A decoded code point below 0x80 comes out as its plain byte, and anything
 * higher as percent-encoded UTF-8. Names come from a short, case-sensitive table.
 * DecodeCharacterReferences copies the text between ampersands and tries DecodeNumeric or
 * DecodeNamed at each one, keeping a literal "&" when neither consumes anything.
 * EncodeAttributeValue escapes according to the quote kind the value will be written in.
 */
#include "web/char_refs.h"

#include <cstdint>

namespace {

struct NamedReference {
  std::string_view name;
  uint32_t codePoint;
  // Decoded also without the ";" (the names of the oldest HTML).
  bool legacy;
};

// The names that occur in link values. Names are case-sensitive.
constexpr NamedReference kNamedReferences[] = {
    {"amp", '&', true},     {"AMP", '&', true},        {"lt", '<', true},
    {"LT", '<', true},      {"gt", '>', true},         {"GT", '>', true},
    {"quot", '"', true},    {"QUOT", '"', true},       {"nbsp", 0xA0, true},
    {"apos", '\'', false},  {"sol", '/', false},       {"colon", ':', false},
    {"num", '#', false},    {"quest", '?', false},     {"equals", '=', false},
    {"percnt", '%', false}, {"period", '.', false},    {"comma", ',', false},
    {"lowbar", '_', false}, {"plus", '+', false},      {"excl", '!', false},
    {"commat", '@', false}, {"dollar", '$', false},    {"semi", ';', false},
    {"lpar", '(', false},   {"rpar", ')', false},      {"lsqb", '[', false},
    {"rsqb", ']', false},   {"tilde", '~', false},     {"ast", '*', false},
    {"midast", '*', false}, {"Tab", '\t', false},      {"NewLine", '\n', false},
    {"bsol", '\\', false},  {"verbar", '|', false},    {"vert", '|', false},
    {"lcub", '{', false},   {"rcub", '}', false},      {"grave", '`', false},
    {"Hat", '^', false},    {"hyphen", 0x2010, false},
};

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendPercentByte(std::string& out, unsigned byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

void AppendUrlCodePoint(std::string& out, uint32_t cp) {
  // Zero, values past U+10FFFF and surrogates become U+FFFD, so the output is always valid UTF-8.
  // Example: U+00E9 gives the bytes 0xC3 0xA9, written %C3%A9.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    // Below 0x80 the byte goes in unescaped, even a space or "%".
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    AppendPercentByte(out, 0xC0 | (cp >> 6));
    AppendPercentByte(out, 0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    AppendPercentByte(out, 0xE0 | (cp >> 12));
    AppendPercentByte(out, 0x80 | ((cp >> 6) & 0x3F));
    AppendPercentByte(out, 0x80 | (cp & 0x3F));
  } else {
    AppendPercentByte(out, 0xF0 | (cp >> 18));
    AppendPercentByte(out, 0x80 | ((cp >> 12) & 0x3F));
    AppendPercentByte(out, 0x80 | ((cp >> 6) & 0x3F));
    AppendPercentByte(out, 0x80 | (cp & 0x3F));
  }
}

namespace {

// A numeric reference at value[i] == '&', value[i + 1] == '#'. Returns the
// length consumed (0 when it is no reference).
size_t DecodeNumeric(std::string_view value, size_t i, std::string& out) {
  size_t p = i + 2;
  // "x" and "X" both select hexadecimal. "&#x" followed by no digits is then not a reference.
  const bool hex = p < value.size() && (value[p] == 'x' || value[p] == 'X');
  if (hex) ++p;
  const size_t digitsStart = p;
  uint32_t cp = 0;
  bool overflow = false;
  for (; p < value.size(); ++p) {
    const int digit =
        hex ? HexDigit(value[p]) : (value[p] >= '0' && value[p] <= '9' ? value[p] - '0' : -1);
    if (digit < 0) break;
    // Once the value passes 0x10FFFF it stops growing, so a long run of digits cannot wrap uint32.
    // The remaining digits are still consumed.
    if (cp > 0x10FFFF) {
      overflow = true;
    } else {
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
  }
  if (p == digitsStart) return 0;
  // The ";" is optional and is taken when present. "&#65x" gives "A" and leaves the "x" in place.
  if (p < value.size() && value[p] == ';') ++p;
  // 0x110000 lies past the Unicode range and becomes U+FFFD.
  AppendUrlCodePoint(out, overflow ? 0x110000 : cp);
  return p - i;
}

size_t DecodeNamed(std::string_view value, size_t i, std::string& out) {
  size_t p = i + 1;
  while (p < value.size() && IsAsciiAlnum(value[p]) && p - i <= 32) ++p;
  const std::string_view name = value.substr(i + 1, p - i - 1);
  if (name.empty()) return 0;
  const bool semicolon = p < value.size() && value[p] == ';';
  for (const NamedReference& ref : kNamedReferences) {
    if (ref.name != name) continue;
    // Without ";", only legacy names decode, and not when "=" follows. "&amp=1" stays as it is,
    // while "&amp 1" becomes "& 1".
    if (!semicolon && (!ref.legacy || (p < value.size() && value[p] == '='))) return 0;
    AppendUrlCodePoint(out, ref.codePoint);
    // Consumes the ampersand, the name and the ";" when one is present.
    return p - i + (semicolon ? 1 : 0);
  }
  return 0;
}

void AppendNumericReference(std::string& out, unsigned char c) {
  out += "&#";
  // The byte is written in decimal: a space becomes "&#32;".
  out += std::to_string(c);
  out += ';';
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  size_t i = 0;
  while (i < value.size()) {
    const size_t amp = value.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(value.substr(i));
      break;
    }
    out.append(value.substr(i, amp - i));
    size_t used = 0;
    // A "&" at the very end has nothing after it and is copied as it is.
    if (amp + 1 < value.size()) {
      used = value[amp + 1] == '#' ? DecodeNumeric(value, amp, out) : DecodeNamed(value, amp, out);
    }
    if (used == 0) {
      out += '&';
      used = 1;
    }
    // Decoding never looks at its own output again: "&amp;lt;" gives "&lt;", not "<".
    i = amp + used;
  }
  return out;
}

std::string EncodeAttributeValue(std::string_view value, AttributeQuote quote) {
  std::string out;
  out.reserve(value.size() + 8);
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // "&" is escaped for every quote kind, so decoding the result gives the original value back.
    if (c == '&') {
      out += "&amp;";
    } else if (quote == AttributeQuote::kDouble) {
      if (c == '"') {
        out += "&quot;";
      } else {
        out += c;
      }
    } else if (quote == AttributeQuote::kSingle) {
      if (c == '\'') {
        out += "&#39;";
      } else {
        out += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '>' ||
               c == '"' || c == '\'' || c == '=' || c == '<' || c == '`') {
      // In an unquoted value, each byte of this set becomes a decimal reference: "a b" is written
      // "a&#32;b".
      AppendNumericReference(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}
