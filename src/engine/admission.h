// Which queued URLs a crawl fetches: the per-site context of a base entry,
// the admission filters run on every dequeued entry, and the robots meta
// tag of a page that has been read.
//
// Threads: the crawl worker (the settings are read at each use). Failure: a
// rejected entry is simply dropped (false); the filters that say so record
// the dequeued URL with job.RecordExcluded, and a bad base URL is an error
// record.
#pragma once

#include <string>

#include "base/mem_buffer.h"
#include "engine/crawl_job.h"
#include "engine/crawl_view.h"

// For an entry with ENTRY_BASE, before admission: archivePrefix emptied (web
// archives are not offered), then the URL must begin with "http" ("URL HTTP
// Error" otherwise) and pass the link check ("URL Error"); startDir, baseUrl
// and startDirSlashes come from the result, escapes kept as in every queued
// URL. False after an error record.
bool PrepareBase(CrawlJob& job, CrawlView& view, std::string url);

// Admission of job.current. On success current.url holds the URL to request
// (replacement pairs applied, escapes as found), job.localPath its local file
// and job.sendIfModifiedSince whether an older local copy is to be checked.
// With the update check on, a local file fetched or confirmed unchanged in
// this crawl (job.WasFetchedThisCrawl) is refused like one written during
// it, so each file is requested at most once per crawl.
bool Admit(CrawlJob& job);

// What the crawl's own rules (accept and ban lists, the query and
// blog-calendar rules, the other-server switches) say of a URL, apart from
// limits, local copies and failures. `url` has the replacement pairs
// applied; `page` is IsPageName of the URL before them; `kind` is the
// queue entry's kind. Reads job.settings and
// job.baseUrl only.
enum class RuleVerdict {
  Admitted,              // passes every rule
  AdmittedOnSameServer,  // passes; the up-directory switches still apply
  Refused,               // refused; listed as excluded
  Banned,                // matches the ban list (listed when b_ShowIgnore)
};
RuleVerdict JudgeByRules(const CrawlJob& job, const std::string& url, bool page, int kind);

// True when the crawl will never save `absoluteUrl` (no fragment), found on
// the page being processed and queued with entry kind `kind`: a scheme
// other than http and https, a refusal by the rules above, or a URL on the
// crawl's server outside its start directory while the up-directory switch
// for its kind of link is off. A later crawl from the same start URL with
// the same settings refuses each of these again. Depth and size limits and
// failed fetches do not count: a later crawl may save those.
bool RefusedForGood(const CrawlJob& job, const std::string& absoluteUrl, int kind);

// b_IgnoreURL is set and some l_BanList pattern matches the whole URL (a
// pattern starting "http://" or "https://" matches a URL of either scheme).
bool IsBanned(const Settings& settings, const std::string& url);

// The target of a redirect that is to be followed in place, judged as a
// queued link of the current entry's kind would be: replacement pairs, the
// failed list, the accept and ban lists, the query rule, the
// blog calendar and the other-server and upper-directory rules (the start
// directory looked for in the target itself). A refused target is recorded
// on the excluded list (the ban list only with b_ShowIgnore); false then.
bool AdmitRedirectTarget(CrawlJob& job, const std::string& target);

// b_AcceptURL is set and some l_AcceptList pattern matches the whole URL (a
// pattern starting "http://" or "https://" matches a URL of either scheme).
bool InAcceptList(const Settings& settings, const std::string& url);
// True unless b_IgnoreURL is set and some l_BanList pattern matches (either
// web scheme, as for the accept list); on a
// match the dequeued URL (job.current.url) is recorded as excluded when
// b_ShowIgnore is set.
bool PassesBanList(CrawlJob& job, const std::string& url);
// A URL that is no query URL passes. A query URL passes for kind 0 when
// b_query_src is set; for another kind only when b_query_href is set and the
// URL has a "/" followed by a "." or ending the URL.
bool PassesQueryRule(const Settings& settings, const std::string& url, int kind);
// Unless b_DisableReadMeta: true when the head holds a meta tag and the text
// from the first "<meta" to "</head" names "robots" and one of "noindex",
// "nofollow" or "none" (ASCII letters in any case).
bool RobotsRefuses(const Settings& settings, const MemBuffer& page);
