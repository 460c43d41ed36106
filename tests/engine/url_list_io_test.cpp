/*
 * Tests SaveUrlList and OpenUrlList. Saving writes the start URLs, the save and base directories,
 * the start directory with its slash count, and the queue to a file; opening reads them back into
 * a CrawlJob. Opening resets the failed and excluded records and the fetched and error counts, but
 * places the file's entries behind what is already queued and skips URLs already there. A missing
 * file, a file over kMaxUrlListFileBytes or a save directory that is not an absolute local path
 * makes it fail with nothing changed, and a stop callback can end it early, with the reason given
 * through UrlListProblem.
 */
#include "engine/url_list_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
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
    // The URL and the referrer both contain commas, which must survive a line format that
    // separates fields with commas.
    job.Push(true, {"http://a.jp/d/x,y.html", 1, "http://a.jp/d/,ref", 0});
    ASSERT_TRUE(SaveUrlList(job, "http://a.jp/d/\r\nhttp://b.jp/", path));
  }
  CrawlJob job(clock);
  // This state lets the test check what opening resets and what it keeps: a queued entry, a failed
  // URL, an excluded URL, the fetched count and excludedText.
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
  // The entry queued before opening stays first, then the pushed entry, then the two start URLs
  // with flag 3.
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

// The queue holds each URL once, so the second opening adds nothing.
TEST(UrlListIoTest, OpeningTwiceQueuesEachEntryOnce) {
  TempDir dir;
  const std::string path = dir.path() + "/twice.lst";
  FakeClock clock;
  CrawlJob job(clock);
  job.LoadStartList("http://a.jp/", 3);
  ASSERT_TRUE(SaveUrlList(job, "http://a.jp/", path));
  CrawlJob other(clock);
  ASSERT_TRUE(OpenUrlList(other, path));
  ASSERT_TRUE(OpenUrlList(other, path));
  // QueueSize stays at one after the second opening.
  EXPECT_EQ(other.QueueSize(), 1);
}

TEST(UrlListIoTest, UnreadableFileChangesNothing) {
  TempDir dir;
  FakeClock clock;
  CrawlJob job(clock);
  job.saveDir = "/keep/";
  job.settings.s_Tab_URL = "http://keep.jp/";
  job.fetchedCount = 3;
  // A missing file returns false and leaves saveDir, s_Tab_URL and fetchedCount as they were.
  EXPECT_FALSE(OpenUrlList(job, dir.path() + "/missing.lst"));
  EXPECT_EQ(job.saveDir, "/keep/");
  EXPECT_EQ(job.settings.s_Tab_URL, "http://keep.jp/");
  EXPECT_EQ(job.fetchedCount, 3);
}

// The save directory a list file names decides where the whole resumed
// crawl writes: only an absolute local path is taken as it is.
TEST(UrlListIoTest, SaveDirectoryOfTheFileIsCheckedBeforeAnythingChanges) {
  TempDir dir;
  FakeClock clock;
  clock.local = {2024, 5, 6, 0, 0, 0};
  struct Case {
    const char* name;
    std::string saveDirLine;  // the file's TMP_SAVE_DIR value
    bool opens;
    std::string saveDir;  // the job's save directory afterwards
  };
  const std::vector<Case> cases = {
      {"absolute", "/mirror/site/", true, "/mirror/site/"},
      {"empty", "", true, "/profile/2024/save/"},
      {"relative", "mirror/site/", false, "/keep/"},
      {"windows", "C:\\Mirror\\site\\", false, "/keep/"},
      {"unc", "\\\\server\\share\\", false, "/keep/"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string path = dir.path() + "/" + test.name + ".lst";
    // Each file holds a TMP_SAVE_DIR value and a one-entry URL_LIST; the cases differ only in the
    // save-directory value.
    ASSERT_TRUE(platform::fs::WriteWholeFile(
        path, "<TMP_SAVE_DIR>" + test.saveDirLine +
                  "</TMP_SAVE_DIR>\r\n<URL_LIST>\r\nhttp://127.0.0.1/f/t1.html,,0,0\r\n"
                  "</URL_LIST>\r\n"));
    CrawlJob job(clock);
    // An empty TMP_SAVE_DIR falls back to this setting, with $year replaced from the clock and the
    // doubled slash collapsed, giving /profile/2024/save/.
    job.settings.s_Directory = "/profile/$year//save";
    job.saveDir = "/keep/";
    UrlListProblem problem = UrlListProblem::kNone;
    EXPECT_EQ(OpenUrlList(job, path, &problem), test.opens);
    // Drive-letter and UNC paths are refused like a relative one, with kBadSaveDir reported and
    // neither saveDir nor the queue touched.
    EXPECT_EQ(problem, test.opens ? UrlListProblem::kNone : UrlListProblem::kBadSaveDir);
    EXPECT_EQ(job.saveDir, test.saveDir);
    EXPECT_EQ(job.QueueSize(), test.opens ? 1 : 0);
  }
}

TEST(UrlListIoTest, AnAbsurdlyLargeFileIsRefusedUnread) {
  TempDir dir;
  const std::string path = dir.path() + "/huge.lst";
  // A sparse file: its size is what counts, not its contents.
  {
    platform::fs::File file;
    ASSERT_TRUE(file.Open(path, platform::fs::File::Mode::CreateTruncate));
    // Truncating to one byte past the cap grows the file without writing any data.
    ASSERT_TRUE(file.Truncate(kMaxUrlListFileBytes + 1));
  }
  FakeClock clock;
  CrawlJob job(clock);
  UrlListProblem problem = UrlListProblem::kNone;
  EXPECT_FALSE(OpenUrlList(job, path, &problem));
  EXPECT_EQ(problem, UrlListProblem::kTooLarge);
  EXPECT_TRUE(job.QueueEmpty());
}

TEST(UrlListIoTest, LoadingEndsWhenAskedToStop) {
  TempDir dir;
  const std::string path = dir.path() + "/long.lst";
  std::string text = "<URL_LIST>\r\n";
  for (int i = 0; i < 20000; ++i) text += "http://a.jp/" + std::to_string(i) + ".html,,0,0\r\n";
  text += "</URL_LIST>\r\n";
  ASSERT_TRUE(platform::fs::WriteWholeFile(path, text));
  FakeClock clock;
  CrawlJob job(clock);
  int asked = 0;
  UrlListProblem problem = UrlListProblem::kNone;
  // The callback returns true the second time it is asked. Loading then reports kStopped and keeps
  // none of the entries read so far.
  EXPECT_FALSE(OpenUrlList(job, path, &problem, [&] { return ++asked >= 2; }));
  EXPECT_EQ(problem, UrlListProblem::kStopped);
  EXPECT_TRUE(job.QueueEmpty());
  // Without a stop the same file loads whole.
  EXPECT_TRUE(OpenUrlList(job, path, &problem, [] { return false; }));
  // All 20000 entries are queued when the callback never asks to stop.
  EXPECT_EQ(job.QueueSize(), 20000);
}

}  // namespace
