#include "engine/error_record.h"

#include <algorithm>

#include "web/error_log.h"

std::string ComposeErrorLine(const std::string& message, const std::string& url,
                             const std::string& extra) {
  std::string line = message.empty() ? std::string("?") : message;
  line += " : ";
  line += url;
  if (!extra.empty()) {
    line += " -> ";
    line += extra;
  }
  std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
  return line;
}

void RecordError(CrawlJob& job, CrawlView& view, const std::string& message, const std::string& url,
                 const std::string& extra) {
  const bool clearFirst = job.BeginErrorRecord();
  const std::string line = ComposeErrorLine(message, url, extra);
  WriteErrorLogs(job.settings, job.saveDir, line, job.JobClock());
  view.AddErrorLine(line, clearFirst);
  job.FinishErrorRecord(url);
}
