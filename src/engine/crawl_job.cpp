/*
 * Holds the crawl's shared state behind one mutex: the queue, the start-URL set and the failed and
 * excluded lists. Each accessor takes the lock only for its own container work. Work that reads
 * the settings, such as URL replacement and scheme stripping, is done before the lock is taken.
 * ResetToDefaults restores the settings and per-crawl context but leaves the queue alone, while
 * ClearQueue empties the queue and forgets the start URLs. An error is recorded in two calls:
 * BeginErrorRecord trims the failed list, and FinishErrorRecord adds to it.
 */
#include "engine/crawl_job.h"

#include <cstdio>
#include <iterator>

#include "engine/admission.h"
#include "web/found_links.h"
#include "web/local_path.h"
#include "web/url_scheme.h"
#include "web/url_split.h"

namespace {

// BeginErrorRecord compares with <=, so the failed list is emptied only once it holds 301 entries
// or more.
constexpr size_t kFailedListLimit = 300;

// Zero-padded to four and two digits, so year 987 and month 3 give "098703".
std::string YearMonth(int year, int month) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d", year, month);
  return text;
}

}  // namespace

CrawlJob::CrawlJob(const platform::Clock& clock) : m_clock(clock) { ResetToDefaults(); }

// The old month is the same month two years back. For the next month, month 12 rolls over to
// January of the following year, and any other month just adds one.
void CrawlJob::ComputeBlogMonths() {
  const platform::CalendarTime now = m_clock.NowLocal();
  blogOldMonth = YearMonth(now.year - 2, now.month);
  if (now.month >= 12) {
    blogNextMonth = YearMonth(now.year + 1, 1);
  } else {
    blogNextMonth = YearMonth(now.year, now.month + 1);
  }
}

void CrawlJob::ResetToDefaults() {
  settings.ResetSettings();
  settings.quietMode = 0;
  ComputeBlogMonths();
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_failedUrls.clear();
    m_excludedUrls.clear();
  }
  excludedText.clear();
  saveDir.clear();
  archivePrefix.clear();
  baseUrl.clear();
  startDir.clear();
  server.clear();
  connectedServer.clear();
  startDirSlashes = 10;
  crawlStartTime = 0;
  fetchedCount = 0;
  errorCount = 0;
  stopRequested = false;
  ResetPerUrl();
}

std::string CrawlJob::PageHost() const { return HostWithPort(current.url); }

void CrawlJob::ResetPerUrl() {
  bytesReceived = 0;
  contentLength = 0;
  localPath.clear();
  lastModified = platform::CalendarTime{};
  sendIfModifiedSince = false;
  pageCharset.clear();
}

// Each line keeps its LF when cut from `rest`. The last line, which has no LF, is moved out whole
// by swap, so the loop ends once `rest` is empty.
void CrawlJob::LoadStartList(const std::string& text, int flags) {
  std::string rest = text;
  while (!rest.empty()) {
    std::string line;
    const size_t lf = rest.find('\n');
    if (lf == std::string::npos) {
      line.swap(rest);
    } else {
      line = rest.substr(0, lf + 1);
      rest.erase(0, lf + 1);
    }
    // Line ends go first so that a space before "\r\n" is trimmed too.
    std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
    // A line holding only spaces, or nothing once CR and LF are gone, adds no entry. Only spaces
    // are trimmed; tabs stay part of the URL.
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const size_t last = line.find_last_not_of(' ');
    Push(false, UrlEntry{line.substr(first, last - first + 1), KIND_LINK, std::string(), flags});
  }
}

void CrawlJob::Push(bool atFront, const UrlEntry& entry) {
  // RememberStartUrl takes m_lock itself, so it must run before the guard below is taken;
  // std::mutex is not recursive.
  if (entry.flags & ENTRY_START) RememberStartUrl(entry.url);
  std::lock_guard<std::mutex> guard(m_lock);
  m_queue.Push(atFront, entry);
}

void CrawlJob::AppendUnchecked(const UrlEntry& entry) {
  if (entry.flags & ENTRY_START) RememberStartUrl(entry.url);
  std::lock_guard<std::mutex> guard(m_lock);
  m_queue.Append(entry);
}

void CrawlJob::RememberStartUrl(const std::string& url) {
  std::string admitted = url;
  // The key is the replaced URL with its scheme left out. IsStartUrl is given URLs that already
  // have the pairs applied, so both sides compare the same form.
  ApplyUrlReplacements(admitted, settings);
  std::string key(SchemeNeutral(admitted));
  std::lock_guard<std::mutex> guard(m_lock);
  m_startUrls.insert(std::move(key));
}

bool CrawlJob::IsStartUrl(const std::string& admittedUrl) const {
  const std::string key(SchemeNeutral(admittedUrl));
  std::lock_guard<std::mutex> guard(m_lock);
  return m_startUrls.contains(key);
}

bool CrawlJob::PageSavedAsStartPage() const {
  return (current.flags & ENTRY_START) != 0 || IsStartUrl(current.url);
}

bool CrawlJob::LinkSavedAsStartPage(const std::string& absoluteUrl) const {
  std::string admitted = absoluteUrl;
  ApplyUrlReplacements(admitted, settings);
  return IsStartUrl(admitted);
}

UrlEntry CrawlJob::PopFront() {
  UrlEntry entry;
  PopFront(entry);
  return entry;
}

bool CrawlJob::PopFront(UrlEntry& entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_queue.PopFront(entry);
}

// Start URLs are forgotten along with the queue, so only entries pushed after this call count as
// start pages.
void CrawlJob::ClearQueue() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_queue.Clear();
  m_startUrls.clear();
}

int CrawlJob::QueueSize() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_queue.size());
}

bool CrawlJob::QueueEmpty() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_queue.empty();
}

std::vector<UrlEntry> CrawlJob::QueueSnapshot() const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<UrlEntry> entries;
  entries.reserve(m_queue.size());
  m_queue.ForEach([&entries](const UrlEntry& e) { entries.push_back(e); });
  return entries;
}

// Always returns false, so a filter can reject and record in one return statement.
bool CrawlJob::RecordExcluded(const std::string& url) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_excludedUrls.push_back(url);
  return false;
}

std::vector<std::string> CrawlJob::TakeExcluded() {
  std::lock_guard<std::mutex> guard(m_lock);
  // The strings are moved out, so the clear that follows only drops emptied husks.
  std::vector<std::string> taken(std::make_move_iterator(m_excludedUrls.begin()),
                                 std::make_move_iterator(m_excludedUrls.end()));
  m_excludedUrls.clear();
  return taken;
}

bool CrawlJob::InAcceptList(const std::string& url) const { return ::InAcceptList(settings, url); }

// In local-file mode nothing is saved, so no link counts as refused. Otherwise the link kind is
// mapped to the kind its queue entry would have.
bool CrawlJob::LinkNeverSaved(const std::string& absoluteUrl, LinkKind kind) const {
  if (localFileMode) return false;
  return RefusedForGood(*this, absoluteUrl, QueuedEntryKind(kind));
}

bool CrawlJob::TakeFirstExcluded(std::string& url) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_excludedUrls.empty()) return false;
  url = std::move(m_excludedUrls.front());
  m_excludedUrls.pop_front();
  return true;
}

bool CrawlJob::IsFailed(const std::string& url) const {
  if (url.empty()) return false;
  std::lock_guard<std::mutex> guard(m_lock);
  // A linear scan; the list stays small because BeginErrorRecord empties it past the limit.
  for (const std::string& failed : m_failedUrls) {
    if (failed == url) return true;
  }
  return false;
}

int CrawlJob::FailedCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_failedUrls.size());
}

bool CrawlJob::BeginErrorRecord() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Returns true only when the list was emptied, so the caller clears the error page at that same
  // moment.
  if (m_failedUrls.size() <= kFailedListLimit) return false;
  m_failedUrls.clear();
  return true;
}

void CrawlJob::FinishErrorRecord(const std::string& url) {
  // While a re-get is pending the URL will be requested again, so it is neither listed as failed
  // nor counted as an error.
  if (crawlState == STATE_REGET) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_failedUrls.push_back(url);
  }
  ++errorCount;
}

void CrawlJob::ClearRunLists() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_failedUrls.clear();
    m_excludedUrls.clear();
  }
  fetchedCount = 0;
  errorCount = 0;
}
