#include "web/link_rewriter.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/text_helpers.h"
#include "web/link_normaliser.h"
#include "web/local_path.h"
#include "web/sjis_text.h"
#include "web/url_entry.h"
#include "web/url_model.h"
#include "web/url_scheme.h"

namespace {

constexpr size_t npos = std::string::npos;

bool IsWhite(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint64_t ByteSum(std::string_view s) {
  uint64_t sum = 0;
  for (char c : s) sum += static_cast<unsigned char>(c);
  return sum;
}

// "http://h/a/b/" becomes "http://h/a/".
void DropLastComponent(std::string& directory) {
  if (!directory.empty() && directory.back() == '/') directory.pop_back();
  const size_t slash = directory.rfind('/');
  directory.resize(slash == npos ? 0 : slash + 1);
}

// The base tag's directory in front of a relative value, leading "../"
// climbing it, as links of the page were resolved.
void ApplyBaseDirectory(std::string& value, std::string base) {
  size_t leading = 0;
  while (value.compare(leading, 3, "../") == 0) {
    leading += 3;
    DropLastComponent(base);
  }
  value.erase(0, leading);
  if (value.size() > 1 && value[0] == '/') value.erase(0, 1);
  value.insert(0, base);
}

// ":8080/" and the like: a local mirror has one directory per host, whatever
// the port.
void RemovePortNumbers(std::string& value) {
  size_t colon = value.find(':');
  while (colon != npos) {
    const size_t slash = value.find('/', colon + 1);
    if (slash != npos && slash - colon <= 6 && slash > colon + 1 && IsDigit(value[colon + 1]) &&
        IsDigit(value[slash - 1])) {
      value.erase(colon, slash - colon);
    } else {
      ++colon;
    }
    colon = value.find(':', colon);
  }
}

// White space and ideographic spaces (0x81 0x40) at the end removed.
void TrimEndSpaces(std::string& value) {
  size_t keep = 0;
  for (size_t i = 0; i < value.size();) {
    const size_t length = web::CharLength(value, i);
    const bool space = length == 1 ? IsWhite(static_cast<unsigned char>(value[i]))
                                   : static_cast<unsigned char>(value[i]) == 0x81 &&
                                         static_cast<unsigned char>(value[i + 1]) == 0x40;
    i += length;
    if (!space) keep = i;
  }
  value.resize(keep);
}

void InsertBeforeFragment(std::string& value, std::string_view text) {
  const size_t hash = value.find('#');
  value.insert(hash == npos ? value.size() : hash, text);
}

// In mode 1 an absolute value is changed only when it lies under the crawl's
// base URL or the accept list admits it. A crawl without a base URL yet
// (an empty one) has no server of its own.
bool ModeAllows(const std::string& value, bool absolute, const RewriteRules& rules) {
  if (rules.mode != 1 || !absolute) return true;
  if (rules.context == nullptr) return false;
  const std::string base = rules.context->BaseUrl();
  if (!base.empty() && ContainsSchemeNeutral(value, base)) return true;
  return rules.context->InAcceptList(value);
}

// A value that starts with a scheme other than http and https ("mailto:",
// "ftp://", "javascript:", "data:", "tel:"): the crawl never fetches it,
// so there is no local file to point it at. One letter before the ":" is a
// drive letter, not a scheme.
bool HasOtherScheme(std::string_view value) {
  if (IsWebUrl(value)) return false;
  size_t i = 0;
  while (i < value.size() && (std::isalnum(static_cast<unsigned char>(value[i])) ||
                              value[i] == '+' || value[i] == '-' || value[i] == '.')) {
    ++i;
  }
  return i >= 2 && i < value.size() && value[i] == ':' &&
         std::isalpha(static_cast<unsigned char>(value[0]));
}

// The page's own scheme prefix ("http://" or "https://"): the last of the
// directory prefixes of a fetched page.
std::string PageScheme(const RewriteRules& rules) {
  if (!rules.prefixes.empty() && IsWebUrl(rules.prefixes.back())) return rules.prefixes.back();
  return "http://";
}

}  // namespace

std::string RewriteRules::UpPath(int k) {
  std::string path;
  for (int i = 0; i < k; ++i) path += "../";
  return path;
}

std::string RewriteRules::RegionUpPath() const {
  return UpPath(static_cast<int>(prefixes.size()) - 1);
}

RewriteRules MakeRewriteRules(const LinkContext& context, const BaseTagState& baseTag) {
  const Settings& settings = context.CrawlSettings();
  RewriteRules rules;
  rules.mode = settings.n_RewriteHTML;
  rules.prefixes = BuildDirectoryPrefixes(context.PageUrl());
  rules.defaultPage = settings.s_DefaultPage;
  rules.baseTag = baseTag;
  rules.context = &context;
  rules.mapper.emplace(context.PageUrl(), (context.EntryFlags() & ENTRY_START) != 0, settings);
  return rules;
}

bool LocalLinkFor(const std::string& value, LinkKind kind, const BaseTagState& baseTag,
                  const RewriteRules& rules, std::string& link) {
  if (rules.mode == 2 || rules.context == nullptr || value.empty() || value[0] == '#') {
    return false;
  }
  const size_t hash = value.find('#');
  const std::string_view fragment =
      hash == npos ? std::string_view() : std::string_view(value).substr(hash);
  const FoundLink target = ReadFoundLink(value.substr(0, hash), *rules.context, baseTag);
  return LocalLinkFor(target, fragment, kind, rules, link) && link != value;
}

bool LocalLinkFor(const FoundLink& target, std::string_view fragment, LinkKind kind,
                  const RewriteRules& rules, std::string& link) {
  if (rules.mode == 2 || rules.context == nullptr || target.written.empty()) return false;
  const size_t scheme = target.written.find("://");
  if (!ModeAllows(target.written, scheme != npos && scheme > 0, rules)) return false;
  // The target exactly as the crawl queues it.
  if (!target.url.starts_with("http://") && !target.url.starts_with("https://")) return false;
  if (rules.context->LinkNeverSaved(target.url, kind)) return false;
  if (rules.mapper) {
    link = rules.mapper->Link(target.url);
  } else {
    const bool pageIsStart = (rules.context->EntryFlags() & ENTRY_START) != 0;
    link = RelativeLocalLink(rules.context->PageUrl(), pageIsStart, target.url,
                             rules.context->CrawlSettings());
  }
  link += fragment;
  return true;
}

bool RewriteValue(std::string& value, bool hrefRule, const RewriteRules& rules) {
  if (!hrefRule && value.find('/') == npos && value.find('.') == npos) return false;
  if (!value.empty() && value[0] == '#') return false;
  if (HasOtherScheme(value)) return false;  // kept byte for byte
  const size_t oldLength = value.size();
  const uint64_t oldSum = ByteSum(value);

  const size_t scheme = value.find("://");
  const bool absolute = scheme != npos && scheme > 0;
  if (!ModeAllows(value, absolute, rules)) return false;
  // http and https name the same local file: a value in the other scheme
  // is mapped as if it were in the page's own.
  const std::string pageScheme = PageScheme(rules);
  if (IsWebUrl(value) && !value.starts_with(pageScheme)) {
    value.replace(0, WebSchemeLength(value), pageScheme);
  }
  if (absolute && scheme + 3 < value.size() && value.find('/', scheme + 3) == npos) value += '/';

  if (value.find('?') != npos) StripRedirectWrapper(value);
  if (value.size() > 7) {
    const size_t first = value.find("http:");
    const size_t second = first == npos ? npos : value.find("http:", first + 7);
    if (second != npos) value.erase(first, second - first);
  }
  ReplaceLocalNameChars(value);
  web::TrimWhite(value);
  if (value.size() > 1 && value.starts_with("./")) value.erase(0, 2);

  // A root-relative value was fetched from the page's own host (the base
  // tag does not apply to it), and the step below maps it there.
  if (rules.baseTag.found && value.find(':') == npos && !value.starts_with("/")) {
    ApplyBaseDirectory(value, rules.baseTag.directory);
  }
  // "//host/path" was fetched in the page's own scheme.
  if (value.starts_with("//")) value.insert(0, pageScheme.substr(0, pageScheme.size() - 2));

  const int n = static_cast<int>(rules.prefixes.size());
  if (!value.empty() && value[0] == '/') {
    value.erase(0, 1);
    value.insert(0, RewriteRules::UpPath(n - 2));
  } else {
    for (int i = 0; i < n; ++i) {
      if (value.find(rules.prefixes[i]) != npos) {
        web::ReplaceAllIn(value, rules.prefixes[i], RewriteRules::UpPath(i));
      }
    }
    RemovePortNumbers(value);
  }
  TrimEndSpaces(value);

  if (hrefRule) {
    if (!value.empty() && value.back() == '/') InsertBeforeFragment(value, rules.defaultPage);
    if (value.empty() || value.back() != '/') {
      const size_t slash = value.rfind('/');
      const size_t nameStart = slash == npos ? 0 : slash + 1;
      if (value.size() > 2 && value.find_first_of(".%=&:", nameStart) == npos) {
        InsertBeforeFragment(value, ".html");
      }
    }
  }

  return value.size() != oldLength || ByteSum(value) != oldSum;
}

void RewriteFlashUrls(MemBuffer& file, const RewriteRules& rules) {
  if (rules.mode == 2 || rules.prefixes.empty()) return;
  std::string up = rules.RegionUpPath();
  if (up.size() < 7) up.insert(0, 7 - up.size(), ' ');
  if (up.size() != 7) return;
  int pos = 0;
  while ((pos = file.FindText("http://", pos, file.size(), 7)) >= 0) {
    std::memcpy(file.data() + pos, up.data(), 7);
    pos += 7;
  }
}

void AddSavedFromMark(MemBuffer& page, const std::string& pageUrl, const Settings& settings) {
  if (!settings.b_SavedFrom || pageUrl.empty() || page.size() <= 20) return;
  if (std::memcmp(page.data(), "<!-- s", 6) == 0) return;
  std::string marked = "<!-- saved from URL: " + pageUrl + " -->\r\n";
  marked.append(page.view());
  page = MemBuffer(marked);
}
