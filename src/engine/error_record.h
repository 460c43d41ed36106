// The one error record of a failed URL: a line on the error page, lines in
// the error logs and the URL on the job's failed list.
//
// Threads: the crawl worker. Never fails: a log that cannot be written is
// skipped, and the page and the failed list are always updated.
#pragma once

#include <string>

#include "engine/crawl_job.h"
#include "engine/crawl_view.h"

// The error line "message : url", with " -> extra" when extra is not empty;
// an empty message is shown as "?"; CR and LF removed, any other control
// byte (an escape sequence from a server) shown as "\xNN".
std::string ComposeErrorLine(const std::string& message, const std::string& url,
                             const std::string& extra);

// The error logs take at most this many lines per crawl (counted by
// errorCount, which Start resets); the next record writes
// kFurtherErrorsLeftOut instead, and later ones write nothing. The error
// page and the failed list are kept as before.
constexpr int kErrorLogLineLimit = 20000;
extern const char kFurtherErrorsLeftOut[];  // "以降のエラーは省略しました"

// Records one failure: the failed list is emptied first when it holds more
// than 300 URLs (the error page is then emptied with it), the line goes to
// the error logs (with the time of the job's clock) and the error page, and
// `url` joins the failed list and the error count unless a re-get is
// pending. The save-directory log is the one of job.saveDir at this moment.
void RecordError(CrawlJob& job, CrawlView& view, const std::string& message, const std::string& url,
                 const std::string& extra = std::string());
