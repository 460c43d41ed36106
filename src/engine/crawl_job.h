// The one object that holds everything a crawl knows: the settings it runs
// under, the queue of URLs still to visit, the URL being worked on, the
// per-start-URL context, the counters the window shows, and the lists of
// failed and excluded URLs.
//
// Threads: the UI thread and one worker thread share a job. The values the UI
// thread reads without a lock (counters, crawlState, stopRequested, times,
// transferActive, bytesReceived) are atomics. The queue, failedUrls and
// excludedUrls are guarded by `m_lock`; every member function that touches
// them takes it, and nothing else is called while it is held. All other
// members are written by the worker alone while a crawl runs, or by the UI
// thread while none runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/crawl_state.h"
#include "engine/fetched_paths.h"
#include "engine/url_queue.h"
#include "platform/clock.h"
#include "settings/settings.h"
#include "web/link_context.h"
#include "web/url_entry.h"

class CrawlJob : public LinkContext {
 public:
  // `clock` supplies the local date for the blog-calendar months; it must
  // outlive the job.
  explicit CrawlJob(const platform::Clock& clock = platform::SystemClock());
  CrawlJob(const CrawlJob&) = delete;
  CrawlJob& operator=(const CrawlJob&) = delete;

  // The clock given at construction; the error log stamps its lines with it.
  const platform::Clock& JobClock() const { return m_clock; }

  // The live settings of the active profile.
  Settings settings;

  // ---- Per-URL and per-start-URL context (worker) -------------------------
  UrlEntry current;           // taken from the queue; url becomes the admitted URL
  UrlEntry fetching;          // what is actually requested and the Referer sent
  std::string excludedText;   // the excluded-links tab's text
  std::string blogOldMonth;   // "%04d%02d" two years back, this month
  std::string blogNextMonth;  // "%04d%02d" of the following month
  std::string saveDir;
  std::string baseUrl;
  std::string startDir;
  int startDirSlashes = 10;
  std::string archivePrefix;
  std::string localPath;
  std::string server;
  std::string connectedServer;
  int contentLength = 0;
  platform::CalendarTime lastModified;  // all zero when absent
  bool sendIfModifiedSince = false;
  std::string pageCharset;  // charset of the response's Content-Type, lower-cased

  // ---- Shared with the UI thread without a lock ---------------------------
  std::atomic<int> fetchedCount{0};
  std::atomic<int> errorCount{0};
  std::atomic<bool> stopRequested{false};
  std::atomic<int64_t> crawlStartTime{0};  // Unix seconds
  std::atomic<int> bytesReceived{0};
  std::atomic<int> crawlState{STATE_RUNNING};
  std::atomic<bool> transferActive{false};
  std::atomic<int64_t> lastActivity{0};  // Unix seconds

  // Files the page processor has handled; wraps to 0 past 10 (worker).
  int processedPages = 0;

  // Settings defaults (s_Directory := programDir), quietMode off, the blog
  // months from the clock, failed/excluded lists and excludedText emptied,
  // the context strings emptied, startDirSlashes 10, times and counters 0,
  // stopRequested off, then ResetPerUrl. The queue is not touched.
  void ResetToDefaults();
  // bytesReceived, contentLength, localPath, lastModified,
  // sendIfModifiedSince, pageCharset back to their empty values.
  void ResetPerUrl();

  // One entry with kind 1 and an empty referrer per non-empty line of
  // `text`, appended at the back. CR and LF are removed before spaces are
  // trimmed, so "url \r\n" yields "url".
  void LoadStartList(const std::string& text, int flags);
  // Inserts at the front or the back; a URL already queued is moved or kept
  // rather than copied (see UrlQueue).
  void Push(bool atFront, const UrlEntry& entry);
  // Appends without the first-entry rule (reading a URL list file); an
  // entry already queued with the same url and flags is kept as it is.
  void AppendUnchecked(const UrlEntry& entry);
  // The start URLs of this crawl: every entry pushed or appended with
  // ENTRY_START, and the final URL of a start URL's redirects, with the
  // replacement pairs applied when it is remembered. Such a URL is saved as
  // a start page (an extension-less name as a directory) whether it is
  // fetched as a start entry or reached by a link, so it has one file and
  // every link to it names that file. ClearQueue forgets them.
  void RememberStartUrl(const std::string& url);
  // True when `admittedUrl` (replacement pairs applied) is one of them;
  // "http://" and "https://" name the same URL.
  bool IsStartUrl(const std::string& admittedUrl) const;
  // Removes and returns the first entry; the queue must not be empty.
  UrlEntry PopFront();
  bool PopFront(UrlEntry& entry);  // false when the queue is empty
  void ClearQueue();
  int QueueSize() const;
  bool QueueEmpty() const;
  std::vector<UrlEntry> QueueSnapshot() const;

  // RecordExcluded (above) appends `url` to excludedUrls and returns false,
  // so a filter can reject and record in one step.
  // Takes the URLs excluded since the last call.
  std::vector<std::string> TakeExcluded();
  // Takes the oldest excluded URL; false when there is none.
  bool TakeFirstExcluded(std::string& url);
  // Byte-for-byte membership of failedUrls; false for an empty url.
  bool IsFailed(const std::string& url) const;
  int FailedCount() const;

  // The job's side of one error record. BeginErrorRecord empties failedUrls
  // when it holds more than 300 entries and returns true when it did, so
  // the caller clears the error page at the same moment. FinishErrorRecord
  // adds `url` to failedUrls and counts the error, unless a re-get is
  // pending (crawlState is STATE_REGET).
  bool BeginErrorRecord();
  void FinishErrorRecord(const std::string& url);

  // Local paths fetched (200) or confirmed unchanged (304) in this crawl.
  // With the update check on, such a file is never requested again in the
  // same crawl: its modification time is the server's, older than the
  // crawl's start, so the time test alone would fetch it again and again.
  // Worker only; Start clears it, Resume keeps it.
  void RememberFetchedPath(const std::string& path) { m_fetchedPaths.Insert(path); }
  bool WasFetchedThisCrawl(const std::string& path) const { return m_fetchedPaths.Contains(path); }
  void ForgetFetchedPaths() { m_fetchedPaths.Clear(); }

  // Set when a URL list file was opened: the crawl that resumes its queue
  // is a new crawl for the update check and the elapsed time, so the worker
  // start takes its start time from the clock (and forgets the paths of
  // any earlier crawl). Start clears it. UI thread, while no crawl runs.
  bool startTimeAtResume = false;

  // ---- LinkContext: the page being processed is `current` ----------------
  const Settings& CrawlSettings() const override { return settings; }
  std::string PageUrl() const override { return current.url; }
  std::string PageHost() const override;
  std::string PageReferrer() const override { return fetching.referrer; }
  int EntryFlags() const override { return current.flags; }
  int StartDirSlashes() const override { return startDirSlashes; }
  std::string BaseUrl() const override { return baseUrl; }
  // Atomic: the additional-download command clears it while a crawl runs.
  bool IsOnePageOnly() const override {
    return std::atomic_ref<int>(const_cast<int&>(settings.onePageOnly)).load() != 0;
  }
  bool IsLocalFileMode() const override { return localFileMode; }
  std::string PageCharset() const override { return pageCharset; }
  bool IsStopRequested() const override { return stopRequested; }
  void PushFoundLink(const UrlEntry& entry) override { Push(true, entry); }
  bool RecordExcluded(const std::string& url) override;
  bool InAcceptList(const std::string& url) const override;
  // The admission rules' verdict (RefusedForGood); false in local-file mode,
  // where nothing is saved.
  bool LinkNeverSaved(const std::string& absoluteUrl, LinkKind kind) const override;
  // `current` has ENTRY_START or names a start URL (IsStartUrl).
  bool PageSavedAsStartPage() const override;
  // The link, with the replacement pairs applied, names a start URL.
  bool LinkSavedAsStartPage(const std::string& absoluteUrl) const override;
  void CountProcessedPage() override {
    if (++processedPages > 10) processedPages = 0;
  }

  // Set for the link viewer's job, whose "page" is a file on disk.
  bool localFileMode = false;

  // Empties failedUrls and excludedUrls and sets both counters to 0 (Start
  // and opening a URL list file; Start also empties excludedText).
  void ClearRunLists();

 private:
  void ComputeBlogMonths();

  const platform::Clock& m_clock;
  mutable std::mutex m_lock;
  // Guarded by m_lock.
  UrlQueue m_queue;
  std::unordered_set<std::string> m_startUrls;  // scheme left out
  std::vector<std::string> m_failedUrls;
  std::deque<std::string> m_excludedUrls;
  // Worker only.
  FetchedPaths m_fetchedPaths;
};
