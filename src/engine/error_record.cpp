#include "engine/error_record.h"

#include <algorithm>
#include <cstdio>

#include "web/error_log.h"

// 以降のエラーは省略しました
const char kFurtherErrorsLeftOut[] =
    "\x88\xc8\x8d\x7e\x82\xcc\x83\x47\x83\x89\x81\x5b\x82\xcd\x8f\xc8\x97\xaa\x82\xb5\x82\xdc"
    "\x82\xb5\x82\xbd";

namespace {

bool IsControlByte(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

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
  // Other control bytes (never part of a double-byte character) are shown
  // as "\xNN": the line is read on terminals and in text viewers, where an
  // escape sequence from a server would act instead of being seen.
  if (std::none_of(line.begin(), line.end(), IsControlByte)) return line;
  std::string shown;
  for (char c : line) {
    if (IsControlByte(c)) {
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned char>(c));
      shown += text;
    } else {
      shown += c;
    }
  }
  return shown;
}

void RecordError(CrawlJob& job, CrawlView& view, const std::string& message, const std::string& url,
                 const std::string& extra) {
  const bool clearFirst = job.BeginErrorRecord();
  const std::string line = ComposeErrorLine(message, url, extra);
  // errorCount counts this crawl's records so far: past the limit the logs
  // get one closing line and then nothing more, so a site that fails
  // without end cannot fill the disk with its log.
  const int earlier = job.errorCount;
  if (earlier < kErrorLogLineLimit) {
    WriteErrorLogs(job.settings, job.saveDir, line, job.JobClock());
  } else if (earlier == kErrorLogLineLimit) {
    WriteErrorLogs(job.settings, job.saveDir, kFurtherErrorsLeftOut, job.JobClock());
  }
  view.AddErrorLine(line, clearFirst);
  job.FinishErrorRecord(url);
}
