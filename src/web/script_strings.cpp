#include "web/script_strings.h"

#include <algorithm>

namespace {

constexpr size_t npos = std::string_view::npos;

// The extensions of files a page loads or links to.
constexpr std::string_view kWebExtensions[] = {
    "html", "htm", "xhtml", "shtml", "css", "js",  "mjs",  "gif",   "jpg",  "jpeg",
    "png",  "svg", "webp",  "avif",  "ico", "bmp", "swf",  "mid",   "midi", "wav",
    "mp3",  "mp4", "webm",  "ogg",   "pdf", "zip", "woff", "woff2", "ttf",  "otf",
};

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsEscape(std::string_view text, size_t pos) {
  return text[pos] == '\\' && (pos == 0 || static_cast<unsigned char>(text[pos - 1]) < 0x80);
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool AllHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

bool HasWebExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == npos || dot == 0 || dot + 1 >= name.size()) return false;
  const std::string_view ext = name.substr(dot + 1);
  for (const std::string_view known : kWebExtensions) {
    if (known.size() != ext.size()) continue;
    bool same = true;
    for (size_t i = 0; i < ext.size() && same; ++i) same = Fold(ext[i]) == known[i];
    if (same) return true;
  }
  return false;
}

// The JavaScript escapes that turn up in paths ("\/", "\\", "\x2F",
// "\u002F"); a string with any other escape is kept as written.
std::string UndoEscapes(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t p = 0; p < raw.size(); ++p) {
    if (!IsEscape(raw, p) || p + 1 >= raw.size()) {
      out += raw[p];
      continue;
    }
    const char next = raw[p + 1];
    if (next == 'x' && p + 3 < raw.size()) {
      const std::string hex(raw.substr(p + 2, 2));
      if (AllHex(hex)) {
        out += static_cast<char>(std::stoi(hex, nullptr, 16) & 0x7F);
        p += 3;
        continue;
      }
    }
    if (next == 'u' && p + 5 < raw.size()) {
      const std::string hex(raw.substr(p + 2, 4));
      if (AllHex(hex) && std::stoi(hex, nullptr, 16) < 0x80) {
        out += static_cast<char>(std::stoi(hex, nullptr, 16));
        p += 5;
        continue;
      }
    }
    out += next;
    ++p;
  }
  return out;
}

// The end of the string opened at `open`: its closing quote, or the end of
// the text. A line break ends a ' or " string that was never closed.
size_t StringEnd(std::string_view text, size_t open) {
  const char quote = text[open];
  size_t p = open + 1;
  while (p < text.size()) {
    const char c = text[p];
    if (c == quote) return p;
    if (quote != '`' && (c == '\n' || c == '\r')) return p;
    p += IsEscape(text, p) ? 2 : 1;
  }
  return text.size();
}

void ExamineString(std::string_view script, size_t start, size_t end, char quote, bool requireSlash,
                   std::vector<ScriptLink>& links);

// The quoted values inside a string that holds markup.
void ExamineMarkup(std::string_view script, size_t start, size_t end, bool requireSlash,
                   std::vector<ScriptLink>& links) {
  size_t p = start;
  while (p < end) {
    const char c = script[p];
    if (c == '"' || c == '\'') {
      size_t close = p + 1;
      while (close < end && script[close] != c) ++close;
      if (close >= end) return;
      ExamineString(script, p + 1, close, c, requireSlash, links);
      p = close + 1;
      continue;
    }
    ++p;
  }
}

void ExamineString(std::string_view script, size_t start, size_t end, char quote, bool requireSlash,
                   std::vector<ScriptLink>& links) {
  const std::string_view raw = script.substr(start, end - start);
  if (raw.find('<') != npos) {
    ExamineMarkup(script, start, end, requireSlash, links);
    return;
  }
  if (raw.find('.') == npos && raw.find('/') == npos) return;
  std::string url = UndoEscapes(raw);
  if (requireSlash && url.find('/') == npos) return;
  if (!LooksLikeWebFilePath(url)) return;
  links.push_back({start, end, quote, std::move(url)});
}

bool IsScriptBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True when the string [open, close] is an operand of "+" or of a
// comparison ("==", "===", "!=", "!==").
bool JoinedOrCompared(std::string_view script, size_t open, size_t close) {
  size_t before = open;
  while (before > 0 && IsScriptBlank(script[before - 1])) --before;
  if (before > 0) {
    const char c = script[before - 1];
    if (c == '+') return true;
    if (c == '=' && before > 1 && (script[before - 2] == '=' || script[before - 2] == '!')) {
      return true;
    }
  }
  size_t after = close + 1;
  while (after < script.size() && IsScriptBlank(script[after])) ++after;
  if (after < script.size()) {
    const char c = script[after];
    if (c == '+') return true;
    if ((c == '=' || c == '!') && after + 1 < script.size() && script[after + 1] == '=') {
      return true;
    }
  }
  return false;
}

}  // namespace

bool LooksLikeWebFilePath(std::string_view s) {
  if (s.empty() || s.size() > 2000) return false;
  bool hasAlnum = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      // A double-byte character: its second byte may look like "\" or "|".
      hasAlnum = true;
      ++i;
      continue;
    }
    if (b <= ' ' || b == 0x7F) return false;
    if (c == '<' || c == '>' || c == '"' || c == '\'' || c == '`' || c == '(' || c == ')' ||
        c == '{' || c == '}' || c == '[' || c == ']' || c == '|' || c == '^' || c == '*' ||
        c == '+' || c == '$' || c == '\\' || c == ',' || c == ';' || c == '@' || c == '!') {
      return false;
    }
    if (IsAsciiAlnum(c)) hasAlnum = true;
  }
  if (!hasAlnum) return false;
  std::string_view path = s.substr(0, std::min(s.find('?'), s.find('#')));
  if (path.empty()) return false;
  // A bare name with several dots is a dotted identifier that happens to
  // end like a file ("sphinx.builders.html" names a module).
  if (path.find('/') == npos && std::count(path.begin(), path.end(), '.') > 1) return false;
  // A scheme other than http(s) ("mailto:", "javascript:") is no file.
  const size_t colon = path.find(':');
  if (colon != npos) {
    const std::string_view scheme = path.substr(0, colon);
    if (scheme != "http" && scheme != "https") return false;
    if (path.compare(colon, 3, "://") != 0) return false;
  }
  if (path.back() == '/') return true;
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == npos ? path : path.substr(slash + 1);
  return HasWebExtension(name);
}

std::vector<ScriptLink> FindScriptLinks(std::string_view script, bool requireSlash) {
  std::vector<ScriptLink> links;
  const size_t size = script.size();
  size_t p = 0;
  while (p < size) {
    const char c = script[p];
    if (c == '/' && p + 1 < size && script[p + 1] == '/') {
      const size_t eol = script.find_first_of("\r\n", p + 2);
      p = eol == npos ? size : eol + 1;
      continue;
    }
    if (c == '/' && p + 1 < size && script[p + 1] == '*') {
      const size_t close = script.find("*/", p + 2);
      p = close == npos ? size : close + 2;
      continue;
    }
    if (c == '"' || c == '\'' || c == '`') {
      const size_t end = StringEnd(script, p);
      const std::string_view raw = script.substr(p + 1, end - p - 1);
      // A template with substitutions is built at run time; a string joined
      // to others or compared with a value is a piece of a name or a name
      // tested for, never one the script loads as it is.
      const bool template_ = c == '`' && raw.find("${") != npos;
      if (!template_ && !JoinedOrCompared(script, p, end)) {
        ExamineString(script, p + 1, end, c, requireSlash, links);
      }
      p = end + 1;
      continue;
    }
    p += IsEscape(script, p) ? 2 : 1;
  }
  return links;
}
