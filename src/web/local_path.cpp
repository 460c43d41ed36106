#include "web/local_path.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/text_helpers.h"
#include "platform/charset.h"
#include "platform/fs.h"
#include "web/sjis_text.h"
#include "web/url_model.h"
#include "web/url_split.h"

namespace {

constexpr size_t npos = std::string::npos;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The longest name most Linux file systems take for one component, in
// bytes of its native (UTF-8) form.
constexpr size_t kMaxNativeNameBytes = 255;
// A shortened name keeps this much of its start (native bytes, at most),
// then "~", a hash and the extension, well inside the limit.
constexpr size_t kShortenedStemBytes = 180;
// An extension longer than this is no extension but part of the name.
constexpr size_t kMaxKeptExtension = 16;

// FNV-1a over the whole component: stable across runs and machines, so the
// saved file and every link to it get the same short name.
std::string ShortHash(std::string_view text) {
  uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out(12, '0');
  for (int i = 11; i >= 0; --i, hash >>= 4) out[i] = kHex[hash & 15];
  return out;
}

// An upper bound of the native length of one character starting at `i`: a
// code page 932 character may take up to three bytes in UTF-8.
size_t CharacterAt(std::string_view text, size_t i, bool utf8, size_t& nativeBytes) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 1;
  if (utf8) {
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    nativeBytes = length;
  } else {
    length = web::CharLength(text, i);
    nativeBytes = lead < 0x80 ? 1 : 3;
  }
  return std::min(length, text.size() - i);
}

// The extension a shortened name keeps: a short run of letters and digits
// after the last ".", with the dot.
std::string_view KeptExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == npos || dot == 0 || name.size() - dot > kMaxKeptExtension) return {};
  for (size_t i = dot + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
  }
  return name.substr(dot);
}

// A component too long for the file system becomes its first characters,
// "~", a hash of the whole component and its extension.
std::string ShortenedName(std::string_view name) {
  const std::string_view extension = KeptExtension(name);
  const std::string_view stem = name.substr(0, name.size() - extension.size());
  const bool utf8 = platform::IsValidUtf8(name);
  size_t end = 0;
  size_t native = 0;
  while (end < stem.size()) {
    size_t bytes = 0;
    const size_t length = CharacterAt(stem, end, utf8, bytes);
    if (native + bytes > kShortenedStemBytes) break;
    native += bytes;
    end += length;
  }
  std::string out(stem.substr(0, end));
  out += '~';
  out += ShortHash(name);
  out.append(extension);
  return out;
}

bool NeedsShortening(std::string_view name) {
  // Native names grow at most threefold; most components are short.
  if (name.size() * 3 <= kMaxNativeNameBytes) return false;
  return platform::fs::ToNativePath(name).size() > kMaxNativeNameBytes;
}

// True when a component of `relative` is "." or "..", or may be too long.
bool HasUnsafeComponent(std::string_view relative) {
  size_t begin = 0;
  for (;;) {
    const size_t slash = relative.find('/', begin);
    const std::string_view part = relative.substr(begin, slash == npos ? npos : slash - begin);
    if (part == "." || part == ".." || NeedsShortening(part)) return true;
    if (slash == npos) return false;
    begin = slash + 1;
  }
}

// Decoded escapes can spell "..", "." or a NUL, and a name can grow past
// what the file system takes. A "." or ".." component becomes an ordinary
// name (never the directory itself or its parent), a NUL a "_", and an
// overlong component a stable shorter name, so every URL gets a file of
// its own inside its server's directory.
void MakeComponentsSafe(std::string& relative) {
  std::replace(relative.begin(), relative.end(), '\0', '_');
  if (!HasUnsafeComponent(relative)) return;  // the usual case: nothing to change
  std::string out;
  out.reserve(relative.size());
  const std::string_view text(relative);
  size_t begin = 0;
  for (;;) {
    const size_t slash = text.find('/', begin);
    const std::string_view part = text.substr(begin, slash == npos ? npos : slash - begin);
    if (part == "." || part == "..") {
      out += '_';
      out.append(part);
    } else if (NeedsShortening(part)) {
      out += ShortenedName(part);
    } else {
      out.append(part);
    }
    if (slash == npos) break;
    out += '/';
    begin = slash + 1;
  }
  relative.swap(out);
}

// The local path below the save directory, starting with "/".
std::string RelativeLocalPath(std::string_view url, bool isStartUrl, const Settings& settings) {
  return UrlToLocalPath(url, "", isStartUrl, settings);
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  while (begin <= path.size()) {
    const size_t slash = path.find('/', begin);
    const size_t end = slash == npos ? path.size() : slash;
    if (end > begin) parts.push_back(path.substr(begin, end - begin));
    if (slash == npos) break;
    begin = slash + 1;
  }
  return parts;
}

// One component of a relative link: the name as it is on disk, with every
// byte a browser would read as syntax (or could not read at all)
// percent-encoded. A browser decodes the escapes back to the native bytes.
void AppendEncodedComponent(std::string& out, std::string_view component) {
  static const char kHex[] = "0123456789ABCDEF";
  static const auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x21; c < 0x7F; ++c) plain[c] = std::strchr("%#?\"'<>\\^`{|}&:[]", c) == nullptr;
    return plain;
  }();
  // Most names are ASCII and need no conversion to their native form.
  std::string native;
  if (!platform::IsAscii(component)) {
    native = platform::fs::ToNativePath(component);
    component = native;
  }
  for (const char byte : component) {
    const auto c = static_cast<unsigned char>(byte);
    if (kPlain[c]) {
      out += byte;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

}  // namespace

std::string UrlToLocalPath(std::string_view url, std::string_view saveDir, bool isStartUrl,
                           const Settings& settings) {
  const UrlViews parts = SplitUrlViews(url);
  std::string relative;
  relative.reserve(parts.host.size() + parts.path.size() + 16);
  relative.append(parts.host);
  if (parts.path.empty() || parts.path.front() != '/') relative += '/';
  relative.append(parts.path);
  // "t.css?2022.1" would be saved as "t.css_2022.1", a name a browser does
  // not take for a style sheet when it opens the copy from disk: the
  // extension is repeated at the end ("t.css_2022.1.css").
  const std::string staticExtension(
      StaticExtensionBeforeQuery(std::string_view(relative).substr(parts.host.size())));
  if (relative.back() == '/') relative += settings.s_DefaultPage;
  web::ReplaceSingleChar(relative, ':', "\x81\x46");  // "："

  // A last name without ".", "=", "&" or "?" has no extension: a start URL
  // names a directory, a found link a page.
  const size_t lastSlash = relative.rfind('/');
  if (FindAnyByte(relative, ".=&?", lastSlash) == npos) {
    relative += isStartUrl ? "/" + settings.s_DefaultPage : std::string(".html");
  }
  if (!staticExtension.empty() && !relative.ends_with(staticExtension)) {
    relative.append(staticExtension);
  }

  SanitiseLocalName(relative, settings.b_DontConvPercent != 0);
  MakeComponentsSafe(relative);

  std::string path(saveDir);
  path += '/';
  path += relative;
  if (path.find("//") != npos) path = CollapseSlashes(path);
  return path;
}

void ApplyUrlReplacements(std::string& url, const Settings& settings) {
  if (!settings.b_ReplaceURL) return;
  const StringList& pairs = settings.l_ReplaceURL;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    url = ReplaceAllExact(url, pairs[i], pairs[i + 1]);
  }
}

std::string RelativeLocalLink(std::string_view pageUrl, bool pageIsStart,
                              std::string_view targetUrl, bool targetIsStart,
                              const Settings& settings) {
  return LocalLinkMapper(pageUrl, pageIsStart, settings).Link(targetUrl, targetIsStart);
}

LocalLinkMapper::LocalLinkMapper(std::string_view pageUrl, bool pageIsStart,
                                 const Settings& settings)
    : m_settings(&settings) {
  const std::string pagePath = RelativeLocalPath(pageUrl, pageIsStart, settings);
  const std::vector<std::string_view> parts = SplitComponents(pagePath);
  // Every component but the last, the page's own name.
  for (size_t i = 0; i + 1 < parts.size(); ++i) m_pageDirs.emplace_back(parts[i]);
}

std::string LocalLinkMapper::Link(std::string_view targetUrl, bool targetIsStart) const {
  std::string target(targetUrl);
  ApplyUrlReplacements(target, *m_settings);
  const std::string to = RelativeLocalPath(target, targetIsStart, *m_settings);

  const std::vector<std::string_view> toParts = SplitComponents(to);
  if (toParts.empty()) return std::string();

  // Directories both paths share; the target's own name is never one.
  size_t common = 0;
  while (common < m_pageDirs.size() && common + 1 < toParts.size() &&
         m_pageDirs[common] == toParts[common]) {
    ++common;
  }
  std::string link;
  link.reserve(to.size() + 3 * (m_pageDirs.size() - common));
  for (size_t i = common; i < m_pageDirs.size(); ++i) link += "../";
  for (size_t i = common; i < toParts.size(); ++i) {
    if (i > common) link += '/';
    AppendEncodedComponent(link, toParts[i]);
  }
  return link;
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
