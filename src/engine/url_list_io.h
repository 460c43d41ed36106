// Saving a crawl's pending work to a URL list file and reading it back into
// the job. Both run on the UI thread while no crawl runs.
#pragma once

#include <functional>
#include <string>

#include "engine/crawl_job.h"
#include "settings/url_list_file.h"

// The file's contents for the URL editor's text, the job's per-start-URL
// context and its queue, front first.
UrlListContents CaptureUrlList(const CrawlJob& job, const std::string& editorText);

// Applies opened contents to the job: s_Tab_URL becomes the editor text, the
// context strings and depth are replaced, the entries are appended at the
// back without the duplicate check, the failed and excluded lists are
// emptied and both counters reset. The caller shows the text in the editor
// and the queue size as the remaining count.
void ApplyUrlList(CrawlJob& job, const UrlListContents& contents);

// Save and open by path. SaveUrlList ignores nothing: it returns whether the
// file was written, and the front end decides whether to say so. OpenUrlList
// changes nothing when the file cannot be read.
bool SaveUrlList(const CrawlJob& job, const std::string& editorText, const std::string& path);
// OpenUrlList also refuses (kBadSaveDir) a file whose save directory is not
// an absolute local path (a relative one, or a Windows one such as
// "C:\Mirror\"): it would resolve against the current directory or the
// root. An empty one means the profile's save directory. `stopped` is
// asked while a large file loads; `problem` (if given) says why it failed.
bool OpenUrlList(CrawlJob& job, const std::string& path, UrlListProblem* problem = nullptr,
                 const std::function<bool()>& stopped = {});

// The save directory a crawl resumed from a list file uses: `fromFile` when
// it is an absolute local path, the profile's save directory (date
// placeholders replaced) when it is empty; false for anything else.
bool ResolveListSaveDir(const CrawlJob& job, const std::string& fromFile, std::string& saveDir);
