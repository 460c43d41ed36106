/*
 * Tests error recording. ComposeErrorLine builds one line from a message, a URL and an optional
 * detail. RecordError shows that line on the view, marks the URL failed, counts it, and appends a
 * time-stamped copy to the program-directory and save-directory logs. The cases cover how control
 * characters are cleaned, the STATE_REGET exemption from counting, the reset of the view and
 * failed list after more than 300 failures, and the log's line limit. Each test builds its own
 * CrawlJob on a FakeClock, so the log stamps are fixed.
 */
#include "engine/error_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/fake_clock.h"
#include "support/recording_crawl_view.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

namespace {

TEST(ErrorRecordTest, ComposesTheLine) {
  const struct {
    const char* name;
    std::string message, url, extra, line;
  } cases[] = {
      {"message and URL", "404 Not Found", "http://h/a.html", "",
       "404 Not Found : http://h/a.html"},
      {"with detail", "301 Moved", "http://h/", "http://h/new/",
       "301 Moved : http://h/ -> http://h/new/"},
      {"empty message", "", "http://h/", "", "? : http://h/"},
      {"line breaks removed", "Err\r\nor", "http://h/\n", "x\ry", "Error : http://h/ -> xy"},
      {"escape sequences shown, not acted on", "404 \x1b[2J",
       "http://h/\x07"
       "a\x7f",
       "\t", "404 \\x1B[2J : http://h/\\x07a\\x7F -> \\x09"},
      {"double-byte text stays", "\x83\x5c\x95\x5c", "http://h/", "",
       "\x83\x5c\x95\x5c : http://h/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty message becomes '?', and a non-empty detail adds ' -> ' and the detail. CR and LF
    // are dropped, while ESC, BEL, DEL and TAB are written as \xHH in upper case. Bytes at 0x80
    // and above pass through unchanged, so two-byte text is kept intact.
    EXPECT_EQ(ComposeErrorLine(c.message, c.url, c.extra), c.line);
  }
}

TEST(ErrorRecordTest, RecordsOnThePageTheListAndTheLogs) {
  TempDir temp;
  FakeClock clock;
  clock.local = {2009, 3, 5, 14, 7, 33, 4};
  CrawlJob job(clock);
  RecordingCrawlView view;
  job.settings.programDir = temp.path() + "/";
  job.saveDir = temp.path() + "/save/";
  ASSERT_TRUE(platform::fs::CreateDirectory(job.saveDir));

  // The CRLF in the detail is removed before the line reaches the view, the failed list and both
  // logs.
  RecordError(job, view, "", "http://h/a.html", "from\r\nhere");
  EXPECT_EQ(view.errorLines, std::vector<std::string>{"? : http://h/a.html -> fromhere"});
  EXPECT_TRUE(job.IsFailed("http://h/a.html"));
  EXPECT_EQ(job.errorCount, 1);
  // Each log line is the local clock stamp, then the composed line, then CRLF. The same bytes go
  // to both files.
  const std::string logLine = "03:05:14:07:33\x81\x46? : http://h/a.html -> fromhere\r\n";
  EXPECT_EQ(ReadAll(temp.path() + "/Error.log.txt"), logLine);
  EXPECT_EQ(ReadAll(temp.path() + "/save/Error.log.txt"), logLine);

  // With b_errorlog off, no log file grows, but the view still gets its line.
  job.settings.b_errorlog = 0;
  RecordError(job, view, "E", "http://h/b.html");
  EXPECT_EQ(ReadAll(temp.path() + "/Error.log.txt"), logLine);
  EXPECT_EQ(view.errorLines.size(), 2u);
}

TEST(ErrorRecordTest, PendingRegetIsNotCounted) {
  FakeClock clock;
  CrawlJob job(clock);
  RecordingCrawlView view;
  job.settings.b_errorlog = 0;
  // While a reget is pending, the error is shown but the URL is neither marked failed nor counted.
  job.crawlState = STATE_REGET;
  RecordError(job, view, "E", "http://h/a.html");
  EXPECT_EQ(view.errorLines.size(), 1u);
  EXPECT_FALSE(job.IsFailed("http://h/a.html"));
  EXPECT_EQ(job.errorCount, 0);
}

TEST(ErrorRecordTest, MoreThan300FailuresClearThePageAndTheList) {
  FakeClock clock;
  CrawlJob job(clock);
  RecordingCrawlView view;
  job.settings.b_errorlog = 0;
  // Exactly 301 failures still keep every line and entry, so the reset needs a count past 300.
  for (int i = 0; i < 301; ++i) RecordError(job, view, "E", "http://h/" + std::to_string(i));
  EXPECT_EQ(view.errorLines.size(), 301u);
  EXPECT_EQ(job.FailedCount(), 301);

  // The 302nd record clears the view's lines and the failed list before adding its own. errorCount
  // keeps the running total of 302.
  RecordError(job, view, "E", "http://h/last");
  EXPECT_EQ(view.errorLines, std::vector<std::string>{"E : http://h/last"});
  EXPECT_EQ(job.FailedCount(), 1);
  EXPECT_FALSE(job.IsFailed("http://h/0"));
  EXPECT_EQ(job.errorCount, 302);
}

// A site that fails without end does not fill the disk with its log: one
// closing line, then nothing, while the page and the counts go on.
TEST(ErrorRecordTest, TheLogStopsGrowingPastItsLimit) {
  TempDir temp;
  FakeClock clock;
  clock.local = {2009, 3, 5, 14, 7, 33, 4};
  CrawlJob job(clock);
  RecordingCrawlView view;
  job.settings.programDir = temp.path() + "/";
  // Only the program-directory log is read below, so the save-directory copy is turned off.
  job.settings.b_log_save_dir = 0;
  // Starting one below the limit, the first record writes its own line and the second writes
  // kFurtherErrorsLeftOut in place of its own. The third writes nothing.
  job.errorCount = kErrorLogLineLimit - 1;
  for (const char* url : {"http://h/last.html", "http://h/over.html", "http://h/more.html"}) {
    RecordError(job, view, "404 Not Found", url);
  }
  const std::string stamp = "03:05:14:07:33\x81\x46";
  EXPECT_EQ(
      ReadAll(temp.path() + "/Error.log.txt"),
      stamp + "404 Not Found : http://h/last.html\r\n" + stamp + kFurtherErrorsLeftOut + "\r\n");
  EXPECT_EQ(view.errorLines.size(), 3u);
  // Counting, the view and the failed list go on past the limit; only the log stops.
  EXPECT_EQ(job.errorCount, kErrorLogLineLimit + 2);
  EXPECT_TRUE(job.IsFailed("http://h/more.html"));
}

}  // namespace
