/*
 * Exercises CrawlJob with a FakeClock standing in for the clock. The tests cover parsing of the
 * start list, de-duplicating queue pushes to the front or back, blog month strings taken from the
 * clock's local time, ResetToDefaults, the excluded and failed URL records, and concurrent push
 * and pop. Every test builds its own FakeClock and CrawlJob, so no state is shared between tests.
 */
#include "engine/crawl_job.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/fake_clock.h"

namespace {

// Keeps only the URLs of a queue snapshot, in queue order, so a test can check both contents and
// order with one vector comparison.
std::vector<std::string> QueuedUrls(const CrawlJob& job) {
  std::vector<std::string> urls;
  for (const UrlEntry& e : job.QueueSnapshot()) urls.push_back(e.url);
  return urls;
}

// Only line ends and spaces are stripped, and lines that become empty are dropped, so a tab stays
// part of the URL.
TEST(CrawlJobTest, LoadStartListMakesOneEntryPerNonBlankLine) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> urls;
  };
  const std::vector<Row> rows = {
      {"empty", "", {}},
      {"crlf and blanks",
       "http://a.jp/\r\n\r\n   \r\nhttp://b.jp/x.html\r\n",
       {"http://a.jp/", "http://b.jp/x.html"}},
      {"no final line end", "http://a.jp/\nhttp://c.jp/", {"http://a.jp/", "http://c.jp/"}},
      // Line ends are removed before trimming, so no space survives.
      {"space before crlf", "  http://a.jp/ \r\n", {"http://a.jp/"}},
      {"inner spaces kept", "http://a.jp/a b\r\n", {"http://a.jp/a b"}},
      {"tabs are not trimmed", "\thttp://a.jp/\r\n", {"\thttp://a.jp/"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    CrawlJob job(clock);
    // Every loaded entry is expected to carry these two flags unchanged, checked as the value 3,
    // with kind KIND_LINK and an empty referrer.
    job.LoadStartList(row.text, ENTRY_START | ENTRY_BASE);
    EXPECT_EQ(QueuedUrls(job), row.urls);
    for (const UrlEntry& e : job.QueueSnapshot()) {
      EXPECT_EQ(e.kind, KIND_LINK);
      EXPECT_EQ(e.referrer, "");
      EXPECT_EQ(e.flags, 3);
    }
  }
}

TEST(CrawlJobTest, PushKeepsEachUrlOnce) {
  FakeClock clock;
  CrawlJob job(clock);
  // The first argument picks the end of the queue: true pushes at the front and false at the back.
  job.Push(false, {"A", 1, "", 0});
  job.Push(false, {"B", 1, "", 0});
  job.Push(true, {"A", 1, "", 0});   // equal to the first: ignored
  job.Push(false, {"A", 1, "", 0});  // also at the back: ignored
  job.Push(false, {"B", 1, "", 0});  // already queued: stays where it is
  EXPECT_EQ(QueuedUrls(job), (std::vector<std::string>{"A", "B"}));
  job.Push(true, {"B", 1, "page", 0});  // found again: moves to the front
  EXPECT_EQ(QueuedUrls(job), (std::vector<std::string>{"B", "A"}));
  // Moving B to the front relocates the existing entry rather than adding a copy, so only two
  // entries remain.
  EXPECT_EQ(job.QueueSize(), 2);
}

// Each front push lands ahead of the earlier ones, so B and A come out newest first and the entry
// pushed at the back comes out last.
TEST(CrawlJobTest, FoundLinksPushedAtTheFrontRunDepthFirst) {
  FakeClock clock;
  CrawlJob job(clock);
  job.Push(false, {"old", 1, "", 0});
  job.Push(true, {"A", 1, "page", 0});
  job.Push(true, {"B", 1, "page", 0});
  UrlEntry e;
  std::vector<std::string> order;
  while (job.PopFront(e)) order.push_back(e.url);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "old"}));
  // PopFront reports false once the queue is empty.
  EXPECT_FALSE(job.PopFront(e));
}

// The old month is the same month two years back and the next month is the following month. For
// example, 2026-12 gives 202412 and 202701, with the year rolling over.
TEST(CrawlJobTest, BlogMonthsComeFromTheClock) {
  struct Row {
    int year, month;
    const char* oldMonth;
    const char* nextMonth;
  };
  const std::vector<Row> rows = {
      {2026, 3, "202403", "202604"},
      {2026, 12, "202412", "202701"},
      {2000, 1, "199801", "200002"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month));
    FakeClock clock;
    // Only the year and month fields affect the expected strings; the rest are fixed.
    clock.local = {row.year, row.month, 10, 12, 0, 0, 0};
    CrawlJob job(clock);
    EXPECT_EQ(job.blogOldMonth, row.oldMonth);
    EXPECT_EQ(job.blogNextMonth, row.nextMonth);
  }
}

TEST(CrawlJobTest, ResetToDefaultsKeepsTheQueueAndClearsTheRest) {
  FakeClock clock;
  CrawlJob job(clock);
  job.settings.programDir = "/home/u/daveriv/";
  job.settings.n_Depth = 55;
  job.settings.quietMode = 1;
  job.Push(false, {"http://a.jp/", 1, "", 3});
  job.RecordExcluded("http://x.jp/");
  job.FinishErrorRecord("http://bad.jp/");
  job.saveDir = "/save/";
  job.baseUrl = "http://a.jp/";
  job.startDir = "http://a.jp/d/";
  job.startDirSlashes = 4;
  job.archivePrefix = "p";
  job.server = "a.jp";
  job.connectedServer = "a.jp";
  job.excludedText = "http://x.jp/\r\n";
  job.fetchedCount = 5;
  job.crawlStartTime = 99;
  job.stopRequested = true;
  job.bytesReceived = 10;
  job.contentLength = 10;
  job.localPath = "/save/a.jp/index.html";
  job.sendIfModifiedSince = true;
  job.lastModified = {2020, 1, 2, 3, 4, 5, 0};

  job.ResetToDefaults();

  EXPECT_EQ(job.QueueSize(), 1);
  EXPECT_EQ(job.settings.n_Depth, 10);
  // The save directory is not cleared: it takes the value of programDir, which is kept across the
  // reset.
  EXPECT_EQ(job.settings.s_Directory, "/home/u/daveriv/");
  EXPECT_EQ(job.settings.quietMode, 0);
  EXPECT_TRUE(job.TakeExcluded().empty());
  EXPECT_FALSE(job.IsFailed("http://bad.jp/"));
  EXPECT_EQ(job.saveDir, "");
  EXPECT_EQ(job.baseUrl, "");
  EXPECT_EQ(job.startDir, "");
  // The slash count goes back to 10, not 0, like the depth setting.
  EXPECT_EQ(job.startDirSlashes, 10);
  EXPECT_EQ(job.archivePrefix, "");
  EXPECT_EQ(job.server, "");
  EXPECT_EQ(job.connectedServer, "");
  EXPECT_EQ(job.excludedText, "");
  EXPECT_EQ(job.fetchedCount, 0);
  EXPECT_EQ(job.errorCount, 0);
  EXPECT_EQ(job.crawlStartTime, 0);
  EXPECT_FALSE(job.stopRequested);
  EXPECT_EQ(job.bytesReceived, 0);
  EXPECT_EQ(job.contentLength, 0);
  EXPECT_EQ(job.localPath, "");
  EXPECT_FALSE(job.sendIfModifiedSince);
  EXPECT_EQ(job.lastModified, platform::CalendarTime{});
}

// RecordExcluded reports false on every call. TakeExcluded returns the URLs in the order they were
// recorded and empties the list.
TEST(CrawlJobTest, RecordExcludedReturnsFalseAndIsTakenOnce) {
  FakeClock clock;
  CrawlJob job(clock);
  EXPECT_FALSE(job.RecordExcluded("http://a.jp/x"));
  EXPECT_FALSE(job.RecordExcluded("http://a.jp/y"));
  EXPECT_EQ(job.TakeExcluded(), (std::vector<std::string>{"http://a.jp/x", "http://a.jp/y"}));
  EXPECT_TRUE(job.TakeExcluded().empty());
}

// Matching is by exact string, so case and a trailing slash both matter. An empty URL is never
// stored, yet it still raises errorCount.
TEST(CrawlJobTest, FailedUrlsAreExactAndNeverEmpty) {
  FakeClock clock;
  CrawlJob job(clock);
  job.FinishErrorRecord("http://a.jp/x");
  EXPECT_TRUE(job.IsFailed("http://a.jp/x"));
  EXPECT_FALSE(job.IsFailed("http://a.jp/X"));
  EXPECT_FALSE(job.IsFailed("http://a.jp/x/"));
  EXPECT_FALSE(job.IsFailed(""));
  job.FinishErrorRecord("");
  EXPECT_FALSE(job.IsFailed(""));
  EXPECT_EQ(job.errorCount, 2);
}

// While crawlState is STATE_REGET, a finished record neither stores the URL nor counts an error.
TEST(CrawlJobTest, ReGetPendingRecordsNoFailure) {
  FakeClock clock;
  CrawlJob job(clock);
  job.crawlState = STATE_REGET;
  job.FinishErrorRecord("http://a.jp/x");
  EXPECT_FALSE(job.IsFailed("http://a.jp/x"));
  EXPECT_EQ(job.errorCount, 0);
  job.crawlState = STATE_RUNNING;
  job.FinishErrorRecord("http://a.jp/x");
  EXPECT_TRUE(job.IsFailed("http://a.jp/x"));
  EXPECT_EQ(job.errorCount, 1);
}

TEST(CrawlJobTest, FailedListIsEmptiedPastThreeHundred) {
  FakeClock clock;
  CrawlJob job(clock);
  // Each BeginErrorRecord call sees i stored entries, from 0 to 300, all within the limit, so none
  // of them clears the list.
  for (int i = 0; i < 301; ++i) {
    EXPECT_FALSE(job.BeginErrorRecord()) << i;
    job.FinishErrorRecord("http://a.jp/" + std::to_string(i));
  }
  EXPECT_EQ(job.FailedCount(), 301);
  EXPECT_TRUE(job.IsFailed("http://a.jp/0"));
  // The 302nd record finds 301 entries and starts over.
  EXPECT_TRUE(job.BeginErrorRecord());
  job.FinishErrorRecord("http://a.jp/last");
  EXPECT_EQ(job.FailedCount(), 1);
  EXPECT_FALSE(job.IsFailed("http://a.jp/0"));
  EXPECT_TRUE(job.IsFailed("http://a.jp/last"));
  // Clearing the list does not reset errorCount, which still counts all 302 records.
  EXPECT_EQ(job.errorCount, 302);
}

// The producer pushes 2000 distinct URLs at the back while this thread pops from the front.
// Because the URLs never repeat, de-duplication drops none of them, so the loop ends only once
// every entry has been taken.
TEST(CrawlJobTest, QueueIsSafeUnderConcurrentAppendAndTake) {
  FakeClock clock;
  CrawlJob job(clock);
  constexpr int kCount = 2000;
  std::thread producer([&] {
    for (int i = 0; i < kCount; ++i) job.Push(false, {"u" + std::to_string(i), 1, "", 2});
  });
  int taken = 0;
  UrlEntry e;
  while (taken < kCount) {
    // The loop spins without sleeping. A false result only means the producer has not pushed the
    // next URL yet.
    if (job.PopFront(e)) ++taken;
  }
  producer.join();
  EXPECT_EQ(taken, kCount);
  EXPECT_TRUE(job.QueueEmpty());
}

}  // namespace
