#include "web/link_rewriter.h"

#include <cstring>
#include <utility>

#include "web/found_links.h"
#include "web/link_normaliser.h"
#include "web/local_path.h"
#include "web/url_model.h"
#include "web/url_resolve.h"
#include "web/url_scheme.h"

namespace {

constexpr size_t npos = std::string::npos;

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

// Links no crawl ever queues, whatever it fetched before: what the link
// reading refuses (a name it does not take for a file, a ":" that is no
// port), the short page-number links of bulletin boards, and URLs too long
// to queue. A link deeper than the depth limit is not one of them.
bool NeverQueued(const FoundLink& target, LinkKind kind) {
  if (target.url.empty()) return true;
  if (kind == LINK_HREF && IsBoardNavigationLink(target.unwrapped)) return true;
  return target.url.size() > kMaxQueuedUrlLength;
}

// The link of a target no file will ever hold: it keeps pointing at the
// web. A value with a scheme stays as written (false); a relative one would
// name a missing file next to the saved page, so it becomes the URL a
// browser resolves it to on the original page.
bool PointAtTheWeb(const FoundLink& target, std::string_view fragment, const RewriteRules& rules,
                   std::string& link) {
  const std::string base = rules.baseTag.found ? rules.baseTag.directory : rules.context->PageUrl();
  link = ResolveReference(base, target.written);
  if (link.empty()) return false;
  link += fragment;
  return true;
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
  rules.baseTag = baseTag;
  rules.context = &context;
  rules.mapper.emplace(context.PageUrl(), context.PageSavedAsStartPage(), settings);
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
  if (rules.mode == 2 || rules.context == nullptr || !rules.mapper || target.written.empty()) {
    return false;
  }
  const size_t scheme = target.written.find("://");
  if (!ModeAllows(target.written, scheme != npos && scheme > 0, rules)) return false;
  if (NeverQueued(target, kind)) return PointAtTheWeb(target, fragment, rules, link);
  // The target exactly as the crawl queues it.
  if (!target.url.starts_with("http://") && !target.url.starts_with("https://")) return false;
  if (rules.context->LinkNeverSaved(target.url, kind)) {
    return PointAtTheWeb(target, fragment, rules, link);
  }
  link = rules.mapper->Link(target.url, rules.context->LinkSavedAsStartPage(target.url));
  link += fragment;
  return true;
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
