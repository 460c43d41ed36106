/*
 * Tests page storage. StorePage saves an HTML body under the save directory, reads its title and
 * queues its links. StoreStream saves the streamed kinds' bytes, adds a zero byte to MIDI and
 * Flash files, and scans Flash for links. Complete then sets the file's time from Last-Modified,
 * notes the path as fetched this crawl, reports it to the view's site tree, and writes the history
 * log for a start page when enabled. The fixture dequeues one URL before each test; StringSource
 * feeds bodies in pieces, FileSizeLimit makes writes fail as on a full disk, and CutSource stands
 * for a body that did not arrive whole.
 */
#include "engine/page_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "engine/admission.h"
#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "support/fake_clock.h"
#include "support/recording_crawl_view.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "web/history_log.h"

namespace {

const std::string kSite = "http://www.site.example";

// The return value of GetModifiedTime is ignored; if the lookup leaves seconds untouched, the
// result is -1.
int64_t ModifiedTime(const std::string& path) {
  int64_t seconds = -1;
  platform::fs::GetModifiedTime(path, seconds);
  return seconds;
}

// Keeps only the URLs from the queue snapshot, in snapshot order, so tests can compare them as
// plain strings.
std::vector<std::string> QueuedUrls(const CrawlJob& job) {
  std::vector<std::string> urls;
  for (const UrlEntry& e : job.QueueSnapshot()) urls.push_back(e.url);
  return urls;
}

// A body handed out in pieces of at most `piece` bytes.
class StringSource : public ChunkSource {
 public:
  explicit StringSource(std::string body, int piece = 700)
      : m_body(std::move(body)), m_piece(piece) {}
  int ReadChunk(char* buffer, int max) override {
    // n is the smallest of the caller's room, the piece size and what remains, and it is 0 once
    // every byte has been handed out. For example, the 5055-byte page in
    // StorePageWritesTheWholeBody arrives as seven 700-byte pieces and one of 155 when max is at
    // least 700.
    const int n = std::min({max, m_piece, static_cast<int>(m_body.size() - m_at)});
    std::memcpy(buffer, m_body.data() + m_at, n);
    m_at += n;
    return n;
  }

 private:
  std::string m_body;
  int m_piece;
  size_t m_at = 0;
};

// While it lives, files cannot grow past `bytes`: a write beyond fails as on
// a full disk (SIGXFSZ ignored, so the write reports EFBIG).
class FileSizeLimit {
 public:
  // Only the soft limit changes; the hard limit is copied from the saved value. The saved limit
  // and handler let the destructor put both back.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is restored before the handler, so no later write meets the small limit once the
  // default SIGXFSZ action is back.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  sighandler_t m_oldHandler = nullptr;
};

class PageStorageTest : public ::testing::Test {
 protected:
  // Every test starts from a fixed clock second, program and save directories under a fresh
  // temporary directory, and kSite/a/b.html dequeued with kSite/a/ as its referrer.
  PageStorageTest() : job(clock) {
    clock.seconds = 1234567890;
    job.settings.programDir = temp.path() + "/";
    job.saveDir = temp.path() + "/save/";
    Dequeue({kSite + "/a/b.html", KIND_LINK, kSite + "/a/", 0});
  }

  // Keeps current and fetching equal. A test that needs them to differ changes a field afterwards,
  // as OverwriteSizeRule does with fetching.url.
  void Dequeue(const UrlEntry& entry) {
    job.current = entry;
    job.fetching = entry;
  }

  std::string Saved(const std::string& below) { return temp.path() + "/save/" + below; }

  // Creates each parent directory by cutting the path at every '/' after the first character, then
  // writes the file. For /t/save/x the loop makes /t and /t/save; a directory that already exists
  // is simply passed over, since the result is not checked.
  void Put(const std::string& path, const std::string& bytes) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
      platform::fs::CreateDirectory(path.substr(0, at));
    }
    ASSERT_TRUE(platform::fs::WriteWholeFile(path, bytes));
  }

  // Both helpers wrap a fresh StringSource around the body. The leading :: picks the free function
  // over this member of the same name.
  bool StorePage(const std::string& body, FileKind kind = KIND_PAGE) {
    StringSource source(body);
    return ::StorePage(job, view, source, kind, clock);
  }
  bool StoreStream(const std::string& body, FileKind kind) {
    StringSource source(body);
    return ::StoreStream(job, view, source, kind, clock);
  }

  TempDir temp;
  FakeClock clock;
  CrawlJob job;
  RecordingCrawlView view;
};

// The error text that precedes ' : ' and the local path when a file cannot be written. It is
// passed through Sjis like the other expected texts.
const std::string kWriteError = Sjis("書き込みエラー");

TEST_F(PageStorageTest, StorePageWritesTheWholeBody) {
  const std::string body =
      "<html><head><title>T</title></head><body>" + std::string(5000, 'x') + "</body></html>";
  ASSERT_TRUE(StorePage(body));
  EXPECT_EQ(job.localPath, Saved("www.site.example/a/b.html"));
  EXPECT_EQ(ReadAll(Saved("www.site.example/a/b.html")), body);
  // The progress field shows the path relative to programDir, which is why it starts with save/.
  EXPECT_EQ(view.Field(ProgressField::SavePath), "save/www.site.example/a/b.html");
  EXPECT_EQ(view.Field(ProgressField::Title), "T");
  EXPECT_FALSE(job.transferActive);
  // lastActivity takes the fixed clock second, and transferActive is false once the body is
  // stored.
  EXPECT_EQ(job.lastActivity, 1234567890);
  EXPECT_TRUE(view.errorLines.empty());
}

TEST_F(PageStorageTest, StorePageQueuesTheLinksItFinds) {
  ASSERT_TRUE(StorePage("<html><body><a href=\"c.html\">c</a></body></html>"));
  // The relative link c.html resolves against the page's own URL, kSite/a/b.html, to
  // kSite/a/c.html.
  EXPECT_EQ(QueuedUrls(job), std::vector<std::string>{kSite + "/a/c.html"});
}

TEST_F(PageStorageTest, StorePageRefusedOrWithoutBody) {
  // A robots noindex meta refuses the page. The view gets one refusal line, no link is queued, and
  // not even the save directory is created.
  EXPECT_FALSE(
      StorePage("<head><meta name=\"robots\" content=\"noindex\"></head><a href=\"c.html\">c</a>"));
  EXPECT_EQ(view.errorLines,
            std::vector<std::string>{Sjis("巡回が拒否されました : ") + kSite + "/a/b.html"});
  EXPECT_TRUE(job.QueueEmpty());
  EXPECT_FALSE(platform::fs::Exists(temp.path() + "/save"));

  // An empty body is saved as it came: the URL ends saved, not lost.
  view.errorLines.clear();
  EXPECT_TRUE(StorePage(""));
  EXPECT_TRUE(view.errorLines.empty());
  EXPECT_EQ(platform::fs::FileSize(temp.path() + "/save/www.site.example/a/b.html"), 0);
}

TEST_F(PageStorageTest, TitleFolderOfAStartPage) {
  const struct {
    const char* name;
    std::string url;
    int flags;
    std::string body;
    std::string saveDir;
    std::string file;
  } cases[] = {
      {"titled start page", kSite + "/", ENTRY_START | ENTRY_BASE, "<title>A/B: c.d</title>",
       Sjis("save/A／B： cd/"), Sjis("save/A／B： cd/www.site.example/index.html")},
      {"untitled start page: the URL's name", kSite + "/", ENTRY_START | ENTRY_BASE, "<p>x</p>",
       "save/wwwsiteexample/", "save/wwwsiteexample/www.site.example/index.html"},
      {"nothing to name it by", kSite + "//", ENTRY_START | ENTRY_BASE, "<p>x</p>", "save/notitle/",
       "save/notitle/www.site.example/index.html"},
      {"not a start page", kSite + "/a/b.html", 0, "<title>T</title>", "save/",
       "save/www.site.example/a/b.html"},
  };
  // Only an entry flagged ENTRY_START | ENTRY_BASE gets a title folder. saveDir grows by the
  // folder name and the page goes below it. Without a title, kSite/ gives wwwsiteexample, and
  // kSite// falls back to notitle.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // saveDir is reset each round because a start page changes it.
    job.saveDir = temp.path() + "/save/";
    Dequeue({c.url, KIND_LINK, "", c.flags});
    ASSERT_TRUE(StorePage(c.body));
    EXPECT_EQ(job.saveDir, temp.path() + "/" + c.saveDir);
    EXPECT_EQ(job.localPath, temp.path() + "/" + c.file);
    EXPECT_EQ(ReadAll(job.localPath), c.body);
  }
}

// existing is the size of the file on disk and body the new one's. With b_FileSizeDown on, a
// smaller body is refused, so 10 bytes against 20 on disk is kept out, while 10 against 10
// replaces it.
TEST_F(PageStorageTest, OverwriteSizeRule) {
  const struct {
    const char* name;
    int existing;  // -1: no file
    int body;
    bool sizeRule;
    bool stored;
  } cases[] = {
      {"smaller page kept out", 20, 10, true, false},
      {"larger page replaces", 10, 20, true, true},
      {"equal size replaces", 10, 10, true, true},
      {"rule off", 20, 10, false, true},
      {"no file yet", -1, 10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own directory and view, so an old file or an error line cannot carry over
    // to the next.
    TempDir dir;
    RecordingCrawlView freshView;
    job.saveDir = dir.path() + "/";
    // fetching.url differs from current's URL here. The file name follows current (b.html), while
    // the refusal line names fetching's URL.
    job.fetching.url = kSite + "/a/requested.html";
    job.settings.b_FileSizeDown = c.sizeRule;
    const std::string path = dir.path() + "/www.site.example/a/b.html";
    const std::string old(c.existing < 0 ? 0 : c.existing, 'o');
    if (c.existing >= 0) Put(path, old);
    const std::string body(c.body, 'n');
    StringSource source(body);
    EXPECT_EQ(::StorePage(job, freshView, source, KIND_PAGE, clock), c.stored);
    EXPECT_EQ(ReadAll(path), c.stored ? body : old);
    if (c.stored) {
      EXPECT_TRUE(freshView.errorLines.empty());
    } else {
      EXPECT_EQ(freshView.errorLines, std::vector<std::string>{Sjis("上書きサイズ制限 : ") + kSite +
                                                               "/a/requested.html"});
    }
  }
}

TEST_F(PageStorageTest, PageThatCannotBeWritten) {
  const struct {
    const char* name;
    std::string url;
    bool saveDirUnderAFile;
  } cases[] = {
      {"save directory cannot be made", kSite + "/a/b.html", true},
      {"a directory stands where the file goes", kSite + "/a/taken.html", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCrawlView freshView;
    // Both setups are made in every round, and saveDir decides which one the store meets: a save
    // directory under the regular file 'file', or a directory standing at taken.html.
    Put(temp.path() + "/file", "x");
    MakeDirectories(Saved("www.site.example/a/taken.html/inner/"));
    job.saveDir = c.saveDirUnderAFile ? temp.path() + "/file/save/" : temp.path() + "/save/";
    Dequeue({c.url, KIND_LINK, "", 0});
    StringSource source("<p>page <a href=\"next.html\">next</a></p>");
    EXPECT_FALSE(::StorePage(job, freshView, source, KIND_PAGE, clock));
    // The error line names the local path, and that path, not the URL, is what gets marked failed.
    EXPECT_EQ(freshView.errorLines, std::vector<std::string>{kWriteError + " : " + job.localPath});
    EXPECT_TRUE(job.IsFailed(job.localPath));
    // A page that could not be saved has none of its links followed.
    EXPECT_TRUE(QueuedUrls(job).empty());
  }
}

// With files capped at 4096 bytes, the 10007-byte body cannot be written. The old copy stays, and
// b.html is the directory's only entry afterwards.
TEST_F(PageStorageTest, FullDiskLeavesTheOldPage) {
  const std::string path = Saved("www.site.example/a/b.html");
  Put(path, "<p>good old copy</p>");
  bool stored = true;
  {
    // The limit lives only in this block, so the reads below run with the old limit back.
    FileSizeLimit limit(4096);
    stored = StorePage("<p>" + std::string(10000, 'x') + "</p>");
  }
  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadAll(path), "<p>good old copy</p>");
  std::vector<platform::fs::DirEntry> entries;
  ASSERT_TRUE(platform::fs::ListDirectory(Saved("www.site.example/a"), entries));
  ASSERT_EQ(entries.size(), 1u);  // no temporary left behind
  EXPECT_EQ(view.errorLines, std::vector<std::string>{kWriteError + " : " + path});
}

TEST(StoreKindTest, BinariesAreStreamed) {
  // Only these three kinds go through StoreStream; the page-like kinds listed next are stored with
  // StorePage.
  for (FileKind kind : {KIND_OTHER, KIND_MIDI, KIND_FLASH}) EXPECT_TRUE(IsStreamedKind(kind));
  for (FileKind kind :
       {KIND_PAGE, KIND_SCRIPT, KIND_RAM, KIND_ASX, KIND_APPLET, KIND_QUERY, KIND_CSS}) {
    EXPECT_FALSE(IsStreamedKind(kind)) << kind;
  }
}

TEST_F(PageStorageTest, StoreStreamWritesTheBody) {
  const struct {
    const char* name;
    std::string url;
    FileKind kind;
    std::string body;
    std::string file;
  } cases[] = {
      {"image", kSite + "/a/p.gif", KIND_OTHER, std::string(5000, '\xff'),
       std::string(5000, '\xff')},
      {"MIDI gets a zero byte", kSite + "/a/m.mid", KIND_MIDI, std::string(100, 'm'),
       std::string(100, 'm') + '\0'},
      {"empty MIDI", kSite + "/a/e.mid", KIND_MIDI, "", std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    job.settings.b_FileSizeDown = 1;  // never applies to a stream
    Dequeue({c.url, KIND_EMBEDDED, kSite + "/a/", 0});
    const std::string path = Saved("www.site.example" + c.url.substr(kSite.size()));
    // A 9000-byte file, larger than every body, is put in place first. Each stream replacing it
    // shows the size rule is not applied to streams; an empty MIDI body still yields a one-byte
    // file.
    Put(path, std::string(9000, 'o'));
    ASSERT_TRUE(StoreStream(c.body, c.kind));
    EXPECT_EQ(job.localPath, path);
    EXPECT_EQ(ReadAll(path), c.file);
    EXPECT_FALSE(job.transferActive);
  }
  EXPECT_TRUE(view.errorLines.empty());
  // The progress field keeps the last stream's path, e.mid.
  EXPECT_EQ(view.Field(ProgressField::SavePath), "save/www.site.example/a/e.mid");
}

TEST_F(PageStorageTest, StoredFlashIsScanned) {
  Dequeue({kSite + "/a/movie.swf", KIND_EMBEDDED, kSite + "/a/index.html", 0});
  // The body holds the name next.swf among zero bytes. Scanning the stored file queues it,
  // resolved against the movie's URL, to kSite/a/next.swf.
  const std::string body =
      std::string("FWS\x05", 4) + std::string(20, '\0') + "next.swf" + std::string(4, '\0');
  ASSERT_TRUE(StoreStream(body, KIND_FLASH));
  // The stored file is the body plus one zero byte, as for MIDI.
  EXPECT_EQ(ReadAll(Saved("www.site.example/a/movie.swf")), body + '\0');
  const std::vector<std::string> queued = QueuedUrls(job);
  EXPECT_NE(std::find(queued.begin(), queued.end(), kSite + "/a/next.swf"), queued.end());
}

TEST_F(PageStorageTest, StreamThatCannotBeWritten) {
  // A directory at the file's path makes the write fail, which gives the write-error line with the
  // local path.
  MakeDirectories(Saved("www.site.example/a/taken.gif/inner/"));
  Dequeue({kSite + "/a/taken.gif", KIND_EMBEDDED, "", 0});
  EXPECT_FALSE(StoreStream("GIF89a", KIND_OTHER));
  EXPECT_EQ(view.errorLines, std::vector<std::string>{kWriteError + " : " + job.localPath});
}

// Files left in a directory besides `keep` (temporary files, for one).
std::vector<std::string> OtherFiles(const std::string& dir, const std::string& keep) {
  std::vector<platform::fs::DirEntry> entries;
  platform::fs::ListDirectory(dir, entries);
  std::vector<std::string> names;
  for (const auto& e : entries) {
    if (e.name != keep) names.push_back(e.name);
  }
  return names;
}

// A full disk in the middle of a streamed file: nothing truncated is left
// under the file's name, the older copy stays, and the URL does not count.
TEST_F(PageStorageTest, StreamCutByAFullDiskKeepsTheOlderCopy) {
  Dequeue({kSite + "/a/big.mid", KIND_EMBEDDED, "", 0});
  const std::string path = Saved("www.site.example/a/big.mid");
  Put(path, "old good copy");
  bool stored = true;
  {
    FileSizeLimit limit(4096);
    // The 10000-byte MIDI body passes the 4096-byte cap partway through the stream.
    stored = StoreStream(std::string(10000, 'b'), KIND_MIDI);
  }
  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadAll(path), "old good copy");
  EXPECT_EQ(view.errorLines, std::vector<std::string>{kWriteError + " : " + job.localPath});
  // An empty list shows that neither a partial file nor a temporary was left beside big.mid.
  EXPECT_EQ(OtherFiles(Saved("www.site.example/a"), "big.mid"), std::vector<std::string>{});
}

// A body that did not arrive whole (a failed transfer, Skip, the size cap).
class CutSource : public StringSource {
 public:
  using StringSource::StringSource;
  // Returning true marks the body as incomplete, whatever bytes it delivers.
  bool Cut() const override { return true; }
};

TEST_F(PageStorageTest, CutBodyNeverReplacesTheOlderCopy) {
  for (FileKind kind : {KIND_PAGE, KIND_OTHER, KIND_MIDI}) {
    SCOPED_TRACE(kind);
    // The kind's number goes into the name, so the three rounds use cut0, cut7 and cut9. The .html
    // ending is used for every kind.
    const std::string name = "cut" + std::to_string(kind) + ".html";
    Dequeue({kSite + "/a/" + name, KIND_LINK, "", 0});
    const std::string path = Saved("www.site.example/a/" + name);
    Put(path, "old good copy");
    CutSource source("<html><body>half a p");
    // Streamed kinds go to StoreStream and the others to StorePage, as a caller would choose them.
    const bool stored = IsStreamedKind(kind) ? ::StoreStream(job, view, source, kind, clock)
                                             : ::StorePage(job, view, source, kind, clock);
    EXPECT_FALSE(stored);
    EXPECT_EQ(ReadAll(path), "old good copy");
    // The caller records why the body was cut; the store adds nothing.
    EXPECT_TRUE(view.errorLines.empty());
    EXPECT_TRUE(QueuedUrls(job).empty());
  }
  // Only the three old copies remain, so neither path left a temporary for a cut body.
  EXPECT_EQ(OtherFiles(Saved("www.site.example/a"), ""),
            (std::vector<std::string>{"cut0.html", "cut7.html", "cut9.html"}));
}

// A name near the file system's limit still fits its temporary beside it.
TEST_F(PageStorageTest, LongNamesAreStoredWhole) {
  // This name and the page name below are both 254 bytes long.
  const std::string name = std::string(250, 'n') + ".gif";
  Dequeue({kSite + "/a/" + name, KIND_EMBEDDED, "", 0});
  EXPECT_TRUE(StoreStream("GIF89a", KIND_OTHER));
  EXPECT_EQ(ReadAll(Saved("www.site.example/a/" + name)), "GIF89a");
  const std::string page = std::string(249, 'p') + ".html";
  Dequeue({kSite + "/a/" + page, KIND_LINK, "", 0});
  EXPECT_TRUE(StorePage("<html>p</html>"));
  EXPECT_EQ(ReadAll(Saved("www.site.example/a/" + page)), "<html>p</html>");
  EXPECT_TRUE(view.errorLines.empty());
}

// Complete returns whether the file counts as newly fetched. A 304 is not counted and leaves the
// site tree empty, yet the path is still marked fetched and its time still taken from
// Last-Modified.
TEST_F(PageStorageTest, CompleteSetsTimesAndReports) {
  // The server's second exactly, odd ones included.
  int64_t lastModified = 0;
  // The expected mtime is the Last-Modified second read as UTC.
  ASSERT_TRUE(platform::UtcToUnix({1999, 12, 31, 23, 59, 59, 0}, lastModified));
  const struct {
    const char* name;
    int status;
    platform::CalendarTime lastModified;
    int64_t mtime;  // expected; 1000 is the time the file had
    bool counted;
  } cases[] = {
      {"200 with Last-Modified", 200, {1999, 12, 31, 23, 59, 59, 5}, lastModified, true},
      {"200 without Last-Modified", 200, {}, 1000, true},
      {"Last-Modified in 1980", 200, {1980, 6, 1, 0, 0, 0, 0}, 1000, true},
      {"304", 304, {1999, 12, 31, 23, 59, 59, 5}, lastModified, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrawlJob fresh(clock);
    RecordingCrawlView freshView;
    fresh.settings.programDir = temp.path() + "/";
    fresh.saveDir = temp.path() + "/save/";
    fresh.current = {kSite + "/a/b.html", KIND_LINK, "", 0};
    fresh.localPath = Saved("www.site.example/a/b.html");
    Put(fresh.localPath, "<p>x</p>");
    ASSERT_TRUE(platform::fs::SetModifiedTime(fresh.localPath, 1000));
    fresh.lastModified = c.lastModified;
    // bytesReceived is the size reported to the site tree alongside the path, 8 here.
    fresh.bytesReceived = 8;

    EXPECT_EQ(Complete(fresh, freshView, c.status), c.counted);
    EXPECT_EQ(ModifiedTime(fresh.localPath), c.mtime);
    EXPECT_TRUE(fresh.WasFetchedThisCrawl(fresh.localPath));
    if (c.counted) {
      EXPECT_EQ(freshView.siteTree,
                (std::vector<std::pair<std::string, int>>{{"www.site.example/a/b.html", 8}}));
    } else {
      EXPECT_TRUE(freshView.siteTree.empty());
    }
  }
}

// With b_UpdateFile on, Admit lets a file through once per crawl. After it is completed in this
// crawl it is refused, while a fresh job with its own start time admits it again and sets
// sendIfModifiedSince.
TEST_F(PageStorageTest, UpdateCheckAsksEachFileOncePerCrawl) {
  job.settings.b_UpdateFile = 1;
  job.baseUrl = kSite + "/";
  job.startDir = kSite + "/a/";
  job.crawlStartTime = clock.NowSeconds();
  job.lastModified = {1999, 12, 31, 23, 59, 59, 5};

  ASSERT_TRUE(Admit(job));  // no local copy yet
  ASSERT_TRUE(StorePage("<p>page</p>"));
  ASSERT_TRUE(Complete(job, view, 200));
  // The file's time is the server's old one, earlier than crawlStartTime. So the later refusal
  // cannot come from the file being newer than the crawl; it rests on the record that the file was
  // fetched this crawl.
  ASSERT_LT(ModifiedTime(job.localPath), job.crawlStartTime);  // the server's old time

  Dequeue({kSite + "/a/b.html", KIND_LINK, kSite + "/a/other.html", 0});
  EXPECT_FALSE(Admit(job));  // linked again in the same crawl

  // A new CrawlJob has no fetched-this-crawl record, so the same file on disk is admitted again.
  CrawlJob nextCrawl(clock);
  nextCrawl.settings.b_UpdateFile = 1;
  nextCrawl.saveDir = job.saveDir;
  nextCrawl.baseUrl = job.baseUrl;
  nextCrawl.startDir = job.startDir;
  nextCrawl.crawlStartTime = clock.NowSeconds();
  nextCrawl.current = nextCrawl.fetching = job.current;
  EXPECT_TRUE(Admit(nextCrawl));
  EXPECT_TRUE(nextCrawl.sendIfModifiedSince);
}

// n_HPTitleType picks the link text: 0 gives the page title, 1 a name from the URL, and 2 the
// typed s_HPTitle. No line is written when the history log is off or the entry is not a start
// page.
TEST_F(PageStorageTest, CompleteWritesTheHistoryOfAStartPage) {
  const struct {
    const char* name;
    int flags;
    bool htmlLog;
    int titleType;
    std::string title;  // in the line; empty: no line
  } cases[] = {
      {"title of the page", ENTRY_START | ENTRY_BASE, true, 0, "Top"},
      {"title from the URL", ENTRY_START | ENTRY_BASE, true, 1, "www.site.example"},
      {"typed title", ENTRY_START | ENTRY_BASE, true, 2, "Mine"},
      {"history log off", ENTRY_START | ENTRY_BASE, false, 0, ""},
      {"not a start page", 0, true, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    CrawlJob fresh(clock);
    RecordingCrawlView freshView;
    fresh.settings.programDir = dir.path() + "/";
    fresh.settings.b_htmllog = c.htmlLog;
    fresh.settings.n_HPTitleType = c.titleType;
    fresh.settings.s_HPTitle = "Mine";
    fresh.saveDir = dir.path() + "/save/";
    fresh.current = {kSite + "/", KIND_LINK, "", c.flags};
    fresh.localPath = dir.path() + "/save/www.site.example/index.html";
    Put(fresh.localPath, "<title>Top</title>");
    int64_t written = 0;
    // The file's mtime is set from this local time, and the history line shows it as its stamp.
    ASSERT_TRUE(platform::LocalToUnix({2009, 3, 5, 14, 7, 33, 0}, written));
    ASSERT_TRUE(platform::fs::SetModifiedTime(fresh.localPath, written));

    EXPECT_TRUE(Complete(fresh, freshView, 200));
    const std::string programLog = ReadAll(dir.path() + "/Log.html");
    const std::string saveLog = ReadAll(dir.path() + "/save/Log.html");
    if (c.title.empty()) {
      EXPECT_EQ(programLog, "");
      EXPECT_EQ(saveLog, "");
      continue;
    }
    // Both logs share this tail. The link is relative to each log's own directory, hence save/ in
    // the program log and no prefix in the save log.
    const std::string tail =
        "\">" + c.title + "</a> : <font color=red>" + kSite + "/</font><br>\r\n" + kHistoryFooter;
    EXPECT_EQ(programLog, kHistoryHeader + std::string("2009/03/05 14:07 : <a href=\"") +
                              "save/www.site.example/index.html" + tail);
    EXPECT_EQ(saveLog, kHistoryHeader + std::string("2009/03/05 14:07 : <a href=\"") +
                           "www.site.example/index.html" + tail);
    // s_last_htmllog ends as the path of the save directory's log.
    EXPECT_EQ(fresh.settings.s_last_htmllog, dir.path() + "/save/Log.html");
  }
}

}  // namespace
