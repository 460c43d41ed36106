#include "engine/url_list_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace {

TEST(UrlListIoTest, SaveAndOpenRestoreContextAndQueue) {
  TempDir dir;
  const std::string path = dir.path() + "/list.lst";
  FakeClock clock;
  {
    CrawlJob job(clock);
    job.saveDir = "/save/site/";
    job.baseUrl = "http://a.jp/";
    job.startDir = "http://a.jp/d/";
    job.startDirSlashes = 4;
    // A start URL not yet visited has an empty referrer; it must survive.
    job.LoadStartList("http://a.jp/d/\r\nhttp://b.jp/", 3);
    job.Push(true, {"http://a.jp/d/x,y.html", 1, "http://a.jp/d/,ref", 0});
    ASSERT_TRUE(SaveUrlList(job, "http://a.jp/d/\r\nhttp://b.jp/", path));
  }
  CrawlJob job(clock);
  job.Push(false, {"http://old.jp/", 1, "", 2});
  job.FinishErrorRecord("http://bad.jp/");
  job.RecordExcluded("http://ex.jp/");
  job.fetchedCount = 4;
  job.excludedText = "http://ex.jp/\r\n";
  ASSERT_TRUE(OpenUrlList(job, path));

  EXPECT_EQ(job.settings.s_Tab_URL, "http://a.jp/d/\r\nhttp://b.jp/");
  EXPECT_EQ(job.saveDir, "/save/site/");
  EXPECT_EQ(job.baseUrl, "http://a.jp/");
  EXPECT_EQ(job.startDir, "http://a.jp/d/");
  EXPECT_EQ(job.startDirSlashes, 4);
  const std::vector<UrlEntry> expected = {
      {"http://old.jp/", 1, "", 2},
      {"http://a.jp/d/x,y.html", 1, "http://a.jp/d/,ref", 0},
      {"http://a.jp/d/", 1, "", 3},
      {"http://b.jp/", 1, "", 3},
  };
  EXPECT_EQ(job.QueueSnapshot(), expected);
  EXPECT_FALSE(job.IsFailed("http://bad.jp/"));
  EXPECT_TRUE(job.TakeExcluded().empty());
  EXPECT_EQ(job.fetchedCount, 0);
  EXPECT_EQ(job.errorCount, 0);
  // The excluded-links text is not part of the list's state.
  EXPECT_EQ(job.excludedText, "http://ex.jp/\r\n");
}

TEST(UrlListIoTest, OpeningTwiceAppendsTwice) {
  TempDir dir;
  const std::string path = dir.path() + "/twice.lst";
  FakeClock clock;
  CrawlJob job(clock);
  job.LoadStartList("http://a.jp/", 3);
  ASSERT_TRUE(SaveUrlList(job, "http://a.jp/", path));
  CrawlJob other(clock);
  ASSERT_TRUE(OpenUrlList(other, path));
  ASSERT_TRUE(OpenUrlList(other, path));
  EXPECT_EQ(other.QueueSize(), 2);
}

TEST(UrlListIoTest, UnreadableFileChangesNothing) {
  TempDir dir;
  FakeClock clock;
  CrawlJob job(clock);
  job.saveDir = "/keep/";
  job.settings.s_Tab_URL = "http://keep.jp/";
  job.fetchedCount = 3;
  EXPECT_FALSE(OpenUrlList(job, dir.path() + "/missing.lst"));
  EXPECT_EQ(job.saveDir, "/keep/");
  EXPECT_EQ(job.settings.s_Tab_URL, "http://keep.jp/");
  EXPECT_EQ(job.fetchedCount, 3);
}

}  // namespace
