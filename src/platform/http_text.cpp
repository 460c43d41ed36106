/*
 * Escapes request targets, splits the caller's header blocks and single response header lines,
 * reads status lines, and turns cookie text into a CookieSpec. Parsing works on string_view slices
 * of the input and copies only the parts it keeps. Names compare with EqualsNoCase, which folds
 * only ASCII letters, so the process locale has no effect.
 */
#include "platform/http_text.h"

#include <cstddef>
#include <utility>

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  // CR and LF are stripped only at the end, so a line split at LF loses its trailing CR.
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool NeedsEscape(unsigned char c) {
  // Covers space, every control byte, 0x7F and every byte of 0x80 or more.
  if (c <= 0x20 || c >= 0x7F) return true;
  switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return true;
    default:
      return false;
  }
}

bool HasControlByte(std::string_view s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string EncodeRequestTarget(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      // Upper-case hex, e.g. a space becomes %20 and the bytes 0xC3 0xA9 become %C3%A9.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

std::vector<HttpHeaderLine> ParseHeaderBlock(std::string_view block) {
  std::vector<HttpHeaderLine> lines;
  while (!block.empty()) {
    const size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    // A last line without LF still counts: npos makes substr take the rest and empties the block.
    block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);

    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    if (name.empty()) continue;
    bool seen = false;
    // Each name is checked against every kept one, so "Accept: a" then "accept: b" keeps only
    // "Accept: a".
    for (const HttpHeaderLine& existing : lines) {
      if (EqualsNoCase(existing.name, name)) seen = true;
    }
    if (seen) continue;
    lines.push_back({std::string(name), std::string(Trim(line.substr(colon + 1)))});
  }
  return lines;
}

bool ParseStatusLine(std::string_view line, int& code, std::string& reason) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.substr(0, 5) != "HTTP/") return false;
  const size_t firstSpace = line.find(' ');
  // firstSpace == 5 rejects an empty version such as "HTTP/ 200".
  if (firstSpace == std::string_view::npos || firstSpace == 5) return false;
  const std::string_view digits = line.substr(firstSpace + 1, 3);
  if (digits.size() != 3) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  const size_t after = firstSpace + 4;
  // The code must end the line or be followed by a space: "HTTP/1.1 2000" fails, "HTTP/1.1 200"
  // gives an empty reason, "HTTP/1.1 404 Not Found" gives "Not Found".
  if (after < line.size() && line[after] != ' ') return false;
  code = value;
  reason = after < line.size() ? std::string(line.substr(after + 1)) : std::string();
  return true;
}

bool ParseResponseHeader(std::string_view line, HttpHeaderLine& out) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  // Unlike ParseHeaderBlock, an empty name is accepted here.
  out.name = std::string(Trim(line.substr(0, colon)));
  out.value = std::string(Trim(line.substr(colon + 1)));
  return true;
}

std::string CookieDefaultPath(std::string_view urlPath) {
  const size_t query = urlPath.find_first_of("?#");
  if (query != std::string_view::npos) urlPath = urlPath.substr(0, query);
  if (urlPath.empty() || urlPath.front() != '/') return "/";
  const size_t lastSlash = urlPath.rfind('/');
  // E.g. "/a" gives "/", "/a/" gives "/a", "/a/b/c?x=/" gives "/a/b".
  if (lastSlash == 0) return "/";
  return std::string(urlPath.substr(0, lastSlash));
}

bool ParseCookieData(std::string_view data, std::string_view urlPath, CookieSpec& out) {
  CookieSpec cookie;
  cookie.path = CookieDefaultPath(urlPath);
  bool first = true;
  while (true) {
    const size_t semicolon = data.find(';');
    // Each ';' ends a part; e.g. "id=7; Path=/docs; Secure" gives name id, value 7 and path /docs,
    // and a later valid path= replaces an earlier one.
    const std::string_view part = Trim(data.substr(0, semicolon));
    const size_t eq = part.find('=');
    const std::string_view name = Trim(part.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? "" : Trim(part.substr(eq + 1));
    if (first) {
      if (eq == std::string_view::npos || name.empty()) return false;
      cookie.name = std::string(name);
      cookie.value = std::string(value);
      first = false;
    } else if (EqualsNoCase(name, "path") && !value.empty() && value.front() == '/') {
      cookie.path = std::string(value);
    }
    if (semicolon == std::string_view::npos) break;
    data.remove_prefix(semicolon + 1);
  }
  // Checked after the whole text is read, so a control byte in an attribute that is used fails the
  // cookie, and out stays untouched.
  if (HasControlByte(cookie.name) || HasControlByte(cookie.value) || HasControlByte(cookie.path)) {
    return false;
  }
  out = std::move(cookie);
  return true;
}

}  // namespace platform
