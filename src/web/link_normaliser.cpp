#include "web/link_normaliser.h"

#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "platform/charset.h"
#include "web/page_charset.h"
#include "web/sjis_text.h"
#include "web/url_scheme.h"

namespace {

constexpr size_t npos = std::string::npos;

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool FoundAfterStart(size_t pos) { return pos != npos && pos > 0; }

// True when the link's last character is a single-byte `ch` (not the second
// byte of a double-byte character).
bool EndsWithSingleChar(const std::string& s, char ch) {
  size_t last = npos;
  for (size_t i = 0; i < s.size(); i += web::CharLength(s, i)) last = i;
  return last != npos && last + 1 == s.size() && s[last] == ch;
}

// A name whose extension ends in punctuation is a fragment of text, not a
// file; a query makes any ending acceptable.
bool PassesEndingTest(const std::string& link) {
  const size_t dot = link.rfind('.');
  if (dot == npos) return true;
  const size_t slash = link.rfind('/');
  if (slash != npos && dot < slash) return true;
  const char last = link.back();
  return last == '/' || IsAsciiAlnum(last) || web::Contains(link, "?");
}

// Links without a query are plain file names: an extension of letters and
// digits only, or, without an extension, printable ASCII without ";".
bool PassesPlainNameTest(const std::string& link) {
  if (web::Contains(link, "?") || web::Contains(link, "=")) return true;
  const size_t dot = link.rfind('.');
  const size_t slash = link.rfind('/');
  const bool hasExtension = dot != npos && (slash == npos || dot > slash);
  if (hasExtension) {
    for (size_t i = dot + 1; i < link.size(); ++i) {
      if (link[i] != '/' && !IsAsciiAlnum(link[i])) return false;
    }
  } else {
    // Names in UTF-8 (today's pages, "/wiki/日本") are names like any other;
    // other bytes of 0x80 or more in a name without extension are noise.
    const bool utf8 = platform::IsValidUtf8(link);
    for (char c : link) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 10 || (b > 126 && !(utf8 && b >= 0x80))) return false;
    }
    if (web::Contains(link, ";")) return false;
  }
  return !web::ContainsSingleChar(link, '|');
}

// The base directory one level up: "http://h/a/b/" becomes "http://h/a/".
void DropLastComponent(std::string& directory) {
  if (!directory.empty() && directory.back() == '/') directory.pop_back();
  const size_t slash = directory.rfind('/');
  directory.resize(slash == npos ? 0 : slash + 1);
}

// Removes each "segment/../" pair, and every "./" segment, inside the path
// of `link` (the query is left alone). In an absolute link ("scheme://host/"
// or a local path starting with "/") a "../" that would climb above the
// root is dropped; in a relative link it is kept, so that it ends up at the
// front and climbs the page's directory. Linear in the link's length.
void ResolveInnerDotSegments(std::string& link) {
  size_t end = link.find('?');
  if (end == npos) end = link.size();
  size_t root = 0;
  bool absolute = false;
  const size_t scheme = link.find("://");
  if (FoundAfterStart(scheme) && scheme < end) {
    const size_t hostEnd = link.find('/', scheme + 3);
    if (hostEnd == npos || hostEnd >= end) return;
    root = hostEnd + 1;
    absolute = true;
  } else if (!link.empty() && link[0] == '/') {
    root = 1;
    absolute = true;
  }

  const std::string_view text(link);
  std::vector<std::string_view> kept;  // "segment/" pieces
  bool changed = false;
  size_t i = root;
  for (size_t slash = text.find('/', i); slash != npos && slash < end; slash = text.find('/', i)) {
    const std::string_view piece = text.substr(i, slash + 1 - i);
    i = slash + 1;
    if (piece == "./") {
      changed = true;
    } else if (piece == "../") {
      if (!kept.empty() && kept.back() != "../") {
        kept.pop_back();
        changed = true;
      } else if (absolute) {
        changed = true;
      } else {
        kept.push_back(piece);
      }
    } else {
      kept.push_back(piece);
    }
  }
  if (!changed) return;
  std::string out(text.substr(0, root));
  for (std::string_view piece : kept) out.append(piece);
  out.append(text.substr(i));
  link.swap(out);
}

// "../" chains, and relative links made absolute with the page's
// directory. False when the chain climbs above the page URL.
bool ResolveAgainstDirectory(std::string& link, std::string directory, bool localFileMode) {
  const bool relative = !ContainsWebScheme(link) && !localFileMode;
  if (!web::Contains(link, "../")) {
    if (relative) link = directory + "/" + link;
    return true;
  }
  ResolveInnerDotSegments(link);
  size_t leading = 0;
  while (link.compare(leading, 3, "../") == 0) {
    leading += 3;
    const size_t slash = directory.rfind('/');
    directory.resize(slash == npos ? 0 : slash);
    if (directory.empty()) return false;
  }
  link.erase(0, leading);
  if (leading > 0 || (!ContainsWebScheme(link) && !localFileMode)) {
    link = directory + "/" + link;
  }
  return true;
}

// Every "//" becomes "/" (left to right), then, unless the link is a local
// path, every ":/" becomes "://" again. Most links hold one "//", the
// scheme's, which both steps would only take out and put back.
void CollapseDoubledSlashes(std::string& link) {
  const bool restoreScheme = link.find(':') != 1 && !link.starts_with("/");
  const size_t first = link.find("//");
  if (restoreScheme && first != npos && first > 0 && link[first - 1] == ':' &&
      link.find("//", first + 2) == npos && link.find(":/") == first - 1 &&
      link.find(":/", first + 1) == npos) {
    return;
  }
  web::ReplaceAllIn(link, "//", "/");
  if (restoreScheme) web::ReplaceAllIn(link, ":/", "://");
}

// Plain ASCII without an escape byte is the same text in every Japanese
// encoding; most links are, and need no conversion.
bool MayHoldEucOrJis(std::string_view link) {
  for (char c : link) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || b == 0x1B) return true;
  }
  return false;
}

// Cleans the raw value and drops what cannot be a file link.
bool CleanRawLink(std::string& link) {
  // EUC-JP and JIS links become Shift_JIS before any character test: JIS
  // double-byte runs are made of ASCII bytes such as "\", ">" and "|", which
  // the tests below would otherwise cut, change or reject.
  if (MayHoldEucOrJis(link)) link = ConvertToSjis(link);

  web::TrimWhite(link);
  if (EndsWithSingleChar(link, '\\')) link.pop_back();
  web::RemoveBytes(link, "\r\n\t");
  web::ReplaceSingleChar(link, '\\', "/");

  // The fragment names a place inside the target, never another file: the
  // URL is queued, compared and mapped without it, and a link that is only a
  // fragment points back at the page itself.
  const size_t hash = link.find('#');
  if (hash != npos) {
    link.resize(hash);
    web::TrimWhite(link);
    if (link.empty()) return false;
  }

  const size_t gt = link.find('>');
  if (FoundAfterStart(gt)) link.resize(gt);

  for (char c : link) {
    if (static_cast<unsigned char>(c) < 9) return false;
  }
  if (FoundAfterStart(link.find("script:"))) return false;

  if (web::Contains(link, "&")) {
    web::TrimWhite(link);
    if (link.size() < 2) return false;
  }

  if (link.size() < 2) return false;
  if (link.starts_with("./")) {
    link.erase(0, 2);
    if (link.size() < 2) return false;
  }

  if (link.size() < 2) return false;
  for (std::string_view bad : {"to:", "\"", "<", ">"}) {
    if (web::Contains(link, bad)) return false;
  }

  if (link.back() == '.') return false;
  if (link.back() == '\'') link.pop_back();
  if (!link.empty() && link.front() == '\'') link.erase(0, 1);

  const size_t scheme = link.find("://");
  if (FoundAfterStart(scheme) && link.find('/', scheme + 3) == npos) {
    if (scheme + 3 >= link.size()) return false;  // a scheme without a host
    link += '/';                                  // a bare host is its root
  }

  return PassesEndingTest(link) && PassesPlainNameTest(link);
}

}  // namespace

bool NormaliseLink(std::string& link, const LinkContext& context, const BaseTagState& baseTag,
                   bool* tooDeep) {
  if (tooDeep != nullptr) *tooDeep = false;
  if (!CleanRawLink(link)) return false;

  // Root-relative and scheme-relative links take the page's scheme.
  web::TrimWhite(link);
  const std::string pageUrl = context.PageUrl();
  const std::string_view pageScheme = SchemePrefixOf(pageUrl);
  if (link.starts_with("//")) {
    link.insert(0, pageScheme.substr(0, pageScheme.size() - 2));
    if (link.find('/', pageScheme.size()) == npos) link += '/';
  } else if (link.starts_with("/")) {
    link.insert(0, std::string(pageScheme) + context.PageHost());
  }

  if (baseTag.found && !web::Contains(link, ":")) {
    // A chain that climbs through the whole base directory has nothing left
    // to resolve against.
    std::string base = baseTag.directory;
    size_t leading = 0;
    while (link.compare(leading, 3, "../") == 0) {
      leading += 3;
      DropLastComponent(base);
      if (base.empty()) return false;
    }
    link.erase(0, leading);
    if (link.size() > 1 && link[0] == '/') link.erase(0, 1);
    link.insert(0, base);
  }

  const size_t pageSlash = pageUrl.rfind('/');
  const std::string directory = pageSlash == npos ? std::string() : pageUrl.substr(0, pageSlash);
  const bool localFileMode = context.IsLocalFileMode();
  if (localFileMode) {
    web::ReplaceAllIn(link, "file:///", "");
    if (!web::Contains(link, ":")) link = directory + "/" + link;
  }
  if (!ResolveAgainstDirectory(link, directory, localFileMode)) return false;

  // Collapse doubled slashes, then restore the scheme's "//". A local path
  // (starting with "/", or with a drive letter) has no scheme to restore.
  CollapseDoubledSlashes(link);

  const Settings& settings = context.CrawlSettings();
  if (settings.n_DownDepth != 0 &&
      CountChar('/', link) - context.StartDirSlashes() > settings.n_Depth) {
    if (tooDeep == nullptr) return false;
    *tooDeep = true;
  }

  web::ReplaceAllIn(link, "./", "");

  // A last path segment starting with "." (".htaccess") is no page.
  const size_t hidden = link.find("/.");
  if (FoundAfterStart(hidden) && link.find('/', hidden + 2) == npos) return false;

  // A ":" in the path must introduce a port number.
  const size_t firstSlash = link.find('/');
  if (firstSlash != npos) {
    const size_t colon = link.find(':', firstSlash);
    if (colon != npos &&
        (colon + 1 >= link.size() || link[colon + 1] < '0' || link[colon + 1] > '9')) {
      return false;
    }
  }

  if (!PassesEndingTest(link)) return false;
  if (web::Contains(link, "?") && link.back() == '/') link.pop_back();

  // The host may be a single label ("localhost", an intranet name); it must
  // not be empty, and the path must start after it.
  const size_t hostStart = HostStart(link);
  const size_t pathSlash = link.find('/', hostStart);
  if (!localFileMode) {
    if (pathSlash == npos || pathSlash == hostStart || link.find("://") == npos) return false;
  }

  web::ReplaceAllIn(link, ".cgi_", ".cgi?");

  if ((web::Contains(link, "+") || web::Contains(link, "=")) && web::Contains(link, "'")) {
    return false;
  }
  if (pathSlash != npos && FoundAfterStart(link.find(':', pathSlash))) return false;
  // "http://h:80/" and "https://h:443/" are "http://h/" and "https://h/": one
  // spelling per URL, so the rules that compare URLs see one server.
  if (!localFileMode) DropDefaultPort(link);
  return true;
}

bool CheckLink(const LinkContext& context, std::string& link) {
  return NormaliseLink(link, context, BaseTagState{});
}
