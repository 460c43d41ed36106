#include "web/local_path.h"

#include <algorithm>
#include <vector>

#include "base/text_helpers.h"
#include "web/sjis_text.h"
#include "web/url_split.h"

namespace {

constexpr size_t npos = std::string::npos;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decoded escapes can spell "..", "." or a NUL; none of them may take a name
// outside the server's directory or cut it short at the system call. The
// first component is the server directory and is never climbed out of.
void NeutraliseComponents(std::string& relative) {
  std::replace(relative.begin(), relative.end(), '\0', '_');
  std::vector<std::string_view> kept;
  const std::string_view text(relative);
  bool changed = false;
  size_t begin = 0;
  for (;;) {
    const size_t slash = text.find('/', begin);
    const std::string_view part = text.substr(begin, slash == npos ? npos : slash - begin);
    if (kept.empty()) {
      kept.push_back(part == "." || part == ".." ? "_" : part);
      changed |= kept.back() != part;
    } else if (part == "." || part == "..") {
      if (part == ".." && kept.size() > 1) kept.pop_back();
      changed = true;
    } else {
      kept.push_back(part);
    }
    if (slash == npos) break;
    begin = slash + 1;
  }
  if (!changed) return;
  std::string out;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out.append(kept[i]);
  }
  relative.swap(out);
}

}  // namespace

std::string UrlToLocalPath(std::string_view url, std::string_view saveDir, bool isStartUrl,
                           const Settings& settings) {
  const UrlParts parts = SplitUrl(url);
  std::string relative = parts.host + parts.objectPath;
  if (relative.back() == '/') relative += settings.s_DefaultPage;
  web::ReplaceSingleChar(relative, ':', "\x81\x46");  // "："

  // A last name without ".", "=", "&" or "?" has no extension: a start URL
  // names a directory, a found link a page.
  const size_t lastSlash = relative.rfind('/');
  if (relative.find_first_of(".=&?", lastSlash) == npos) {
    relative += isStartUrl ? "/" + settings.s_DefaultPage : std::string(".html");
  }

  SanitiseLocalName(relative, settings.b_DontConvPercent != 0);
  NeutraliseComponents(relative);

  std::string path(saveDir);
  path += '/';
  path += relative;
  path = CollapseSlashes(path);
  return path;
}

void ReplaceLocalNameChars(std::string& name) {
  web::ReplaceSingleChar(name, '?', "_");
  web::ReplaceSingleChar(name, '*', "\x81\x96");  // "＊"
  web::ReplaceSingleChar(name, '|', "\x81\x62");  // "｜"
}

void SanitiseLocalName(std::string& name, bool dontConvPercent) {
  ReplaceLocalNameChars(name);
  web::TrimWhite(name);
  web::RemoveBytes(name, "\r\n");
  if (!dontConvPercent && (web::Contains(name, "%") || web::Contains(name, "&"))) {
    DecodeEscapes(name);
  }
}

void DecodeEscapes(std::string& text) {
  if (web::Contains(text, "%")) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
      if (text[i] != '%') {
        out += text[i++];
        continue;
      }
      if (i + 2 >= text.size()) {  // fewer than two characters left: done
        out.append(text, i, npos);
        break;
      }
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 3;
      } else {
        out += '%';
        ++i;
      }
    }
    text.swap(out);
  }
  web::ReplaceAllIn(text, "&amp;", "&");
  web::ReplaceAllIn(text, "&lt;", "<");
  web::ReplaceAllIn(text, "&gt;", ">");
  web::ReplaceAllIn(text, "&nbsp;", " ");
}

std::string LocalPathToUrl(std::string_view path) {
  std::string url(path);
  const size_t dot = url.find('.');
  if (dot != npos && dot > 0) {
    const size_t slash = url.rfind('/', dot);
    if (slash != npos && slash > 0) url.erase(0, slash + 1);
  }
  if (!web::Contains(url, "://")) url.insert(0, "http://");
  DecodeEscapes(url);
  web::ReplaceAllIn(url, "/index.html", "/");
  web::ReplaceAllIn(url, ".cgi_", ".cgi?");
  web::ReplaceAllIn(url, "http://http://", "http://");
  web::RemoveBytes(url, "\t");
  return url;
}
