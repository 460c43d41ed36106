// Saving a crawl's pending work to a URL list file and reading it back into
// the job. Both run on the UI thread while no crawl runs.
#pragma once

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
bool OpenUrlList(CrawlJob& job, const std::string& path);
