#include "engine/url_list_io.h"

#include "base/text_helpers.h"
#include "engine/save_dir.h"

UrlListContents CaptureUrlList(const CrawlJob& job, const std::string& editorText) {
  UrlListContents contents;
  contents.tabUrl = editorText;
  contents.saveDir = job.saveDir;
  contents.baseUrl = job.baseUrl;
  contents.startDir = job.startDir;
  contents.startDirSlashes = job.startDirSlashes;
  for (const UrlEntry& e : job.QueueSnapshot()) {
    contents.entries.push_back(ListEntry{e.url, e.referrer, e.kind, e.flags});
  }
  return contents;
}

void ApplyUrlList(CrawlJob& job, const UrlListContents& contents) {
  job.settings.s_Tab_URL = contents.tabUrl;
  job.saveDir = contents.saveDir;
  job.baseUrl = contents.baseUrl;
  job.startDir = contents.startDir;
  job.startDirSlashes = contents.startDirSlashes;
  for (const ListEntry& e : contents.entries) {
    job.AppendUnchecked(UrlEntry{e.url, e.kind, e.referrer, e.flags});
  }
  job.ClearRunLists();
  // Files saved before the list is resumed must look older than its crawl,
  // whatever start time the job held (none after a restart of the program).
  job.startTimeAtResume = true;
}

bool SaveUrlList(const CrawlJob& job, const std::string& editorText, const std::string& path) {
  return SaveUrlListFile(path, CaptureUrlList(job, editorText));
}

bool ResolveListSaveDir(const CrawlJob& job, const std::string& fromFile, std::string& saveDir) {
  if (fromFile.empty()) {
    std::string dir = ReplaceDatePlaceholders(job.settings.s_Directory, job.JobClock().NowLocal());
    if (dir.empty() || dir.back() != '/') dir += '/';
    saveDir = CollapseSlashes(dir);
    return true;
  }
  // Only "/..." is a local absolute path here. A relative path would land
  // wherever the program happens to run; "C:\..." or "\\server\..." were
  // written on another system, and no mapping of them could be trusted.
  // (A backslash inside "/..." stays: it may be the second byte of a
  // double-byte character.)
  if (fromFile.front() != '/') return false;
  saveDir = fromFile;
  return true;
}

bool OpenUrlList(CrawlJob& job, const std::string& path, UrlListProblem* problem,
                 const std::function<bool()>& stopped) {
  UrlListContents contents;
  if (!LoadUrlListFile(path, contents, stopped, problem)) return false;
  if (!ResolveListSaveDir(job, contents.saveDir, contents.saveDir)) {
    if (problem) *problem = UrlListProblem::kBadSaveDir;
    return false;
  }
  ApplyUrlList(job, contents);
  return true;
}
