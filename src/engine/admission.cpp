#include "engine/admission.h"

#include "base/file_helpers.h"
#include "base/text_helpers.h"
#include "engine/error_record.h"
#include "web/found_links.h"
#include "web/link_normaliser.h"
#include "web/local_path.h"
#include "web/url_model.h"
#include "web/url_scheme.h"

namespace {

constexpr size_t npos = std::string::npos;
constexpr size_t kShortestUrl = 7;  // "http://" alone

// The local-copy check. True when the entry may go on: there is no local
// file, or the update check is on and the file is older than the crawl and
// was not fetched or confirmed in it (then If-Modified-Since is sent).
bool PassesLocalCopyCheck(CrawlJob& job) {
  if (!FileExists(job.localPath)) return true;
  if (!job.settings.b_UpdateFile) return false;
  if (job.WasFetchedThisCrawl(job.localPath)) return false;
  FileTime written = 0;
  if (!GetFileTimes(job.localPath, nullptr, &written)) return false;
  if (!IsEarlier(FileTimeToLocalTime(written), platform::UnixToLocal(job.crawlStartTime))) {
    return false;  // written during this crawl
  }
  job.sendIfModifiedSince = true;
  return true;
}

bool IsBlogCalendarUrl(const CrawlJob& job, const std::string& url) {
  const auto occursLate = [&url](const std::string& month) {
    return !month.empty() && url.find(month, 8) != npos;
  };
  return occursLate(job.blogOldMonth) || occursLate(job.blogNextMonth);
}

// A pattern written for one web scheme matches the same URL in the other:
// "http://s/*" names the server s, which serves https too.
bool MatchesPattern(const std::string& pattern, const std::string& url) {
  if (IsWebUrl(pattern) && IsWebUrl(url)) {
    return WildcardMatch(SchemeNeutral(pattern), SchemeNeutral(url));
  }
  return WildcardMatch(pattern, url);
}

// The up-directory switches: a URL on the crawl's server but outside its
// start directory is fetched only when the switch for its kind of link is
// on. `url` is the one the start directory is looked for in.
bool RefusedAboveStartDir(const CrawlJob& job, const std::string& url, bool page) {
  if (ContainsSchemeNeutral(url, job.startDir)) return false;
  return page ? !job.settings.b_updir_href : !job.settings.b_updir_src;
}

bool Accept(CrawlJob& job, std::string url) {
  job.current.url = std::move(url);
  return true;
}

}  // namespace

bool PrepareBase(CrawlJob& job, CrawlView& view, std::string url) {
  job.archivePrefix.clear();
  if (url.compare(0, 4, "http") != 0) {
    RecordError(job, view, "URL HTTP Error", url);
    return false;
  }
  const std::string given = url;
  if (!CheckLink(job, url)) {
    RecordError(job, view, "URL Error", given);
    return false;
  }

  const size_t lastSlash = url.rfind('/');
  job.startDir = lastSlash == npos ? std::string() : url.substr(0, lastSlash + 1);
  const size_t hostEnd = url.find('/', HostStart(url));
  job.baseUrl = hostEnd == npos ? url : url.substr(0, hostEnd + 1);
  job.startDirSlashes = CountChar('/', job.startDir);
  return true;
}

bool Admit(CrawlJob& job) {
  const Settings& settings = job.settings;
  const UrlEntry& entry = job.current;
  if (entry.url.size() <= kShortestUrl) return false;
  const bool isBase = (entry.flags & ENTRY_BASE) != 0;

  std::string w = entry.url;
  const bool page = IsPageName(w);
  // The URL stays as found: it is requested as it is (the HTTP layer only
  // encodes raw bytes), and the mapping decodes its escapes exactly once, so
  // "%2520" names a file "%20" and "%3F" never turns into a query.
  ApplyUrlReplacements(w, settings);
  // A start URL reached by a link is saved where its start entry saves it.
  const bool savedAsStart = (entry.flags & ENTRY_START) != 0 || job.IsStartUrl(w);
  job.localPath = UrlToLocalPath(w, job.saveDir, savedAsStart, settings);

  if (!isBase) {
    if (!PassesLocalCopyCheck(job)) return false;
    if (job.IsFailed(w)) return false;
  }
  if (isBase) return Accept(job, std::move(w));

  switch (JudgeByRules(job, w, page, entry.kind)) {
    case RuleVerdict::Admitted:
      return Accept(job, std::move(w));
    case RuleVerdict::Banned:
      if (settings.b_ShowIgnore) job.RecordExcluded(job.current.url);
      return false;
    case RuleVerdict::Refused:
      return job.RecordExcluded(entry.url);
    case RuleVerdict::AdmittedOnSameServer:
      break;
  }
  if (RefusedAboveStartDir(job, job.fetching.url, page)) return job.RecordExcluded(entry.url);
  return Accept(job, std::move(w));
}

bool AdmitRedirectTarget(CrawlJob& job, const std::string& target) {
  const Settings& settings = job.settings;
  std::string w = target;
  const bool page = IsPageName(w);
  ApplyUrlReplacements(w, settings);
  if (job.IsFailed(w)) return false;
  switch (JudgeByRules(job, w, page, job.current.kind)) {
    case RuleVerdict::Admitted:
      return true;
    case RuleVerdict::Banned:
      if (settings.b_ShowIgnore) job.RecordExcluded(target);
      return false;
    case RuleVerdict::Refused:
      return job.RecordExcluded(target);
    case RuleVerdict::AdmittedOnSameServer:
      break;
  }
  // The target is where the body would come from: the start directory is
  // looked for in it.
  if (RefusedAboveStartDir(job, w, page)) return job.RecordExcluded(target);
  return true;
}

RuleVerdict JudgeByRules(const CrawlJob& job, const std::string& url, bool page, int kind) {
  const Settings& settings = job.settings;
  if (settings.b_AcceptURL) {
    if (InAcceptList(settings, url)) {
      return IsBanned(settings, url) ? RuleVerdict::Banned : RuleVerdict::Admitted;
    }
    if (settings.b_OnlyAccept) return RuleVerdict::Refused;
  }
  if (!PassesQueryRule(settings, url, kind)) return RuleVerdict::Refused;
  if (IsBanned(settings, url)) return RuleVerdict::Banned;
  if (settings.b_blog_calendar && url.size() > kShortestUrl && IsBlogCalendarUrl(job, url)) {
    return RuleVerdict::Refused;
  }
  // "http://h/" and "https://h/" are one server: the scheme takes no part
  // in the other-server and upper-directory rules.
  if (ContainsSchemeNeutral(url, job.baseUrl)) return RuleVerdict::AdmittedOnSameServer;
  // An anchor to another server is a hyperlink whatever its target's name
  // (an archive, a source file): the page does not need it.
  if ((page || kind == KIND_LINK) && !settings.b_else_href) return RuleVerdict::Refused;
  if (!settings.b_else_src && (!page || kind == KIND_EMBEDDED)) return RuleVerdict::Refused;
  return RuleVerdict::Admitted;
}

bool RefusedForGood(const CrawlJob& job, const std::string& absoluteUrl, int kind) {
  if (!HasFollowedScheme(absoluteUrl)) return true;
  std::string url = absoluteUrl;
  const bool page = IsPageName(url);
  ApplyUrlReplacements(url, job.settings);
  switch (JudgeByRules(job, url, page, kind)) {
    case RuleVerdict::Refused:
    case RuleVerdict::Banned:
      return true;
    case RuleVerdict::Admitted:
      return false;
    case RuleVerdict::AdmittedOnSameServer:
      break;
  }
  // Admission looks for the start directory in the URL as it was queued,
  // which is the link as found. The start directory belongs to the start
  // URL, so a later crawl from the same start refuses the link too.
  return RefusedAboveStartDir(job, absoluteUrl, page);
}

bool IsBanned(const Settings& settings, const std::string& url) {
  if (!settings.b_IgnoreURL) return false;
  for (const std::string& pattern : settings.l_BanList) {
    if (MatchesPattern(pattern, url)) return true;
  }
  return false;
}

bool InAcceptList(const Settings& settings, const std::string& url) {
  if (!settings.b_AcceptURL) return false;
  for (const std::string& pattern : settings.l_AcceptList) {
    if (MatchesPattern(pattern, url)) return true;
  }
  return false;
}

bool PassesBanList(CrawlJob& job, const std::string& url) {
  if (!IsBanned(job.settings, url)) return true;
  if (job.settings.b_ShowIgnore) job.RecordExcluded(job.current.url);
  return false;
}

bool PassesQueryRule(const Settings& settings, const std::string& url, int kind) {
  if (!IsQueryUrl(url)) return true;
  // A style sheet or script whose query only marks its version is no
  // script output, and the page that embeds it cannot be shown without it.
  if (kind == KIND_EMBEDDED && IsVersionedPageRequisite(url)) return true;
  if (kind == KIND_EMBEDDED) return settings.b_query_src != 0;
  if (!settings.b_query_href) return false;
  const size_t slash = url.rfind('/');
  if (slash == npos) return false;
  return slash + 1 == url.size() || url.find('.', slash) != npos;
}

bool RobotsRefuses(const Settings& settings, const MemBuffer& page) {
  if (settings.b_DisableReadMeta) return false;
  const int headEnd = page.FindText("</head", 0, page.size(), 0);
  if (headEnd < 0) return false;
  const int meta = page.FindText("<meta", 0, headEnd, 0);
  if (meta < 0 || page.FindChar('>', meta, headEnd) < 0) return false;
  const auto inHead = [&](const char* word) { return page.FindText(word, meta, headEnd, 0) >= 0; };
  return inHead("robots") && (inHead("noindex") || inHead("nofollow") || inHead("none"));
}
