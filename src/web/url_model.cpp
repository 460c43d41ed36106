/*
 * Judges URLs by their text. ClassifyFileKind tries a case-sensitive extension table first and
 * only then falls back on IsQueryUrl and IsPageName, which both read PredicateCopy, so case and
 * backslashes do not matter to them. IsVersionedPageRequisite builds on
 * StaticExtensionBeforeQuery; BuildDirectoryPrefixes and StripRedirectWrapper are independent
 * string transforms.
 */
#include "web/url_model.h"

#include <algorithm>
#include <iterator>

#include "web/sjis_text.h"

namespace {

constexpr size_t npos = std::string::npos;

// The lower-cased copy with "\" read as "/" that the name predicates share.
std::string PredicateCopy(std::string_view url) {
  std::string s = web::FoldedCopy(url);
  web::ReplaceSingleChar(s, '\\', "/");
  return s;
}

}  // namespace

FileKind ClassifyFileKind(std::string_view url) {
  const size_t dot = url.rfind('.');
  // No dot, or only a dot at index 0, gives KIND_OTHER without the query and page tests.
  if (dot == npos || dot < 1) return KIND_OTHER;
  const std::string_view ext = url.substr(dot);
  struct Extension {
    std::string_view text;
    FileKind kind;
  };
  static constexpr Extension kExtensions[] = {
      {".swf", KIND_FLASH},    {".js", KIND_SCRIPT}, {".ram", KIND_RAM}, {".asx", KIND_ASX},
      {".class", KIND_APPLET}, {".mid", KIND_MIDI},  {".css", KIND_CSS},
  };
  for (const Extension& e : kExtensions) {
    // A prefix test, so the first listed extension that begins the text wins: ".json" and ".js?x"
    // are scripts, ".css2" a style sheet.
    if (ext.starts_with(e.text)) return e.kind;
  }
  if (IsQueryUrl(url)) return KIND_QUERY;
  if (IsPageName(url)) return KIND_PAGE;
  return KIND_OTHER;
}

bool IsQueryUrl(std::string_view url) {
  const std::string s = PredicateCopy(url);
  if (web::Contains(s, "?") || web::ContainsSingleChar(s, '|')) return true;
  if (!web::Contains(s, "/")) return false;
  const size_t at = s.find("/@");
  if (at != npos && at > 0 && s.find_first_of("./", at + 2) == npos) return true;
  const size_t dot = s.find('.', s.rfind('/'));
  if (dot == npos) return false;
  const size_t amp = s.find('&', dot);
  if (amp != npos && amp > 0) return true;
  const size_t eq = s.find('=', dot);
  return eq != npos && eq > 0;
}

std::string_view StaticExtensionBeforeQuery(std::string_view url) {
  const size_t query = url.find('?');
  if (query == npos) return {};
  const std::string_view path = url.substr(0, query);
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == npos || (slash != npos && dot < slash)) return {};
  const std::string_view ext = path.substr(dot);
  static constexpr std::string_view kStaticTypes[] = {
      ".css",  ".js",   ".mjs", ".png",  ".gif",  ".jpg",   ".jpeg", ".svg",
      ".webp", ".avif", ".ico", ".bmp",  ".woff", ".woff2", ".ttf",  ".otf",
      ".eot",  ".mp3",  ".mp4", ".webm", ".ogg",  ".wav",   ".json",
  };
  const std::string folded = web::FoldedCopy(ext);
  // The extension is compared folded but returned as written: "app.JS?v=3" yields ".JS".
  return std::ranges::find(kStaticTypes, std::string_view(folded)) != std::end(kStaticTypes)
             ? ext
             : std::string_view();
}

bool IsVersionedPageRequisite(std::string_view url) {
  // A URL without a static extension gives an empty view, which matches none of the three.
  const std::string folded = web::FoldedCopy(StaticExtensionBeforeQuery(url));
  return folded == ".css" || folded == ".js" || folded == ".mjs";
}

bool IsPageName(std::string_view url) {
  const std::string s = PredicateCopy(url);
  const size_t slash = s.rfind('/');
  if (slash == npos) return false;
  const size_t dot = s.find('.', slash);
  // s is not empty here, since it holds a "/".
  if (dot == npos || s.back() == '/') return true;
  static constexpr std::string_view kPageWords[] = {"htm", "cfm", "stm", "asp", "pl", "php"};
  // A substring search from the dot, so "a.html", "a.php3" and "a.aspx" count as pages too.
  return std::ranges::any_of(kPageWords,
                             [&](std::string_view w) { return s.find(w, dot) != npos; });
}

std::vector<std::string> BuildDirectoryPrefixes(std::string_view url) {
  std::vector<std::string> prefixes;
  const size_t last = url.rfind('/');
  if (last == npos) return prefixes;
  std::string current(url.substr(0, last));
  const auto count = std::count(current.begin(), current.end(), '/');
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    prefixes.push_back(current + "/");
    current.resize(current.rfind('/'));
  }
  return prefixes;
}

void StripRedirectWrapper(std::string& url) {
  const size_t query = url.find('?');
  if (query == npos) return;
  // The target is the first "http:" or "https:" URL in the query.
  const size_t target = std::min(url.find("http:", query), url.find("https:", query));
  if (target == npos) return;
  url.erase(0, target);
  // The target ends at the first "&", or at the first "=" when that comes
  // before the "&"; without "&" the rest is all target.
  const size_t amp = url.find('&');
  if (amp == npos) return;
  const size_t eq = url.find('=');
  const size_t cut = (eq != npos && eq > 0 && eq < amp) ? eq : amp;
  url.resize(cut);
}
