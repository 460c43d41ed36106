// The URL list file (".lst"): the URL editor's text, the crawl's
// per-start-URL context and the entries still queued, so a stopped crawl can
// be resumed later, even after a restart.
//
// Text in code page 932 with CR LF line ends:
//   <TAB_URL>editor text</TAB_URL>
//   <TMP_SAVE_DIR>save directory</TMP_SAVE_DIR>
//   <ST_SERVER>base URL</ST_SERVER>
//   <ST_WEBDIR>start directory</ST_WEBDIR>
//   <ST_DIRDIP>slashes in the start directory</ST_DIRDIP>
//   <URL_LIST>
//   url,referrer,kind,flags      (one line per queued entry, front first;
//   ...                           "," inside url and referrer is "%2c")
//   </URL_LIST>
//
// Plain data and functions; no shared state. The crawl job converts between
// its queue entries and ListEntry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One queued URL as the file keeps it.
struct ListEntry {
  std::string url;
  std::string referrer;
  int kind = 0;
  int flags = 0;

  bool operator==(const ListEntry&) const = default;
};

struct UrlListContents {
  std::string tabUrl;
  std::string saveDir;
  std::string baseUrl;
  std::string startDir;
  int startDirSlashes = 0;
  std::vector<ListEntry> entries;

  bool operator==(const UrlListContents&) const = default;
};

std::string FormatUrlList(const UrlListContents& contents);

// Replaces every member of `out` with what the text holds. Tags are found
// with ASCII letters folded; a missing tag gives an empty value (a depth of
// 0). Malformed entry lines are skipped one by one; an entry with an empty
// referrer (a start URL not yet visited) is kept. Returns false when the text
// holds none of the tags, which still leaves `out` filled with empty values.
// `stopped`, when given, is asked every few thousand lines; once it answers
// true the parse ends early with the entries read so far.
bool ParseUrlList(const std::string& text, UrlListContents& out,
                  const std::function<bool()>& stopped = {});

// A list file larger than this is refused rather than read: it would take
// gigabytes of memory and many seconds that no signal could cut short.
constexpr int64_t kMaxUrlListFileBytes = 256 * 1024 * 1024;

// Why a list file was not opened.
enum class UrlListProblem {
  kNone,
  kUnreadable,  // missing or unreadable
  kTooLarge,    // over kMaxUrlListFileBytes
  kStopped,     // `stopped` answered true while it loaded
  kBadSaveDir,  // its save directory is not an absolute local path
};

// Writes the file; false when it cannot be written.
bool SaveUrlListFile(const std::string& path, const UrlListContents& contents);
// Reads and parses the file; false (and `contents` unchanged) when it cannot
// be read, is too large, or `stopped` answered true; `problem` (if given)
// says which.
bool LoadUrlListFile(const std::string& path, UrlListContents& contents,
                     const std::function<bool()>& stopped = {}, UrlListProblem* problem = nullptr);
