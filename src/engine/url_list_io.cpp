#include "engine/url_list_io.h"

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
}

bool SaveUrlList(const CrawlJob& job, const std::string& editorText, const std::string& path) {
  return SaveUrlListFile(path, CaptureUrlList(job, editorText));
}

bool OpenUrlList(CrawlJob& job, const std::string& path) {
  UrlListContents contents;
  if (!LoadUrlListFile(path, contents)) return false;
  ApplyUrlList(job, contents);
  return true;
}
