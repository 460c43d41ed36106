/*
 * Checks the admission step of a crawl: whether a dequeued URL is fetched, how its text is
 * rewritten first, and which refusals go to the excluded list. AdmitTest::Run builds a CrawlJob on
 * a FakeClock with the site context set by hand, applies a row's settings, and may place a local
 * copy with a chosen modification time under a fresh save directory. It then calls Admit on the
 * entry held in both current and fetching. The other tests cover PrepareBase, which derives the
 * site context from a start URL, the separate accept, query and robots rules, and LinkNeverSaved
 * and LinkSavedAsStartPage, each checked against what Admit later does with the same link.
 */
#include "engine/admission.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fs.h"
#include "support/fake_clock.h"
#include "support/recording_crawl_view.h"
#include "support/temp_dir.h"
#include "web/found_links.h"
#include "web/local_path.h"

namespace {

// The crawled server; Found gives every entry a referrer in its /a/ directory.
const std::string kSite = "http://www.site.example";

// A local file the row puts under the save directory before admission.
enum class LocalCopy {
  None,
  Old,            // modified an hour before the crawl started
  DuringCrawl,    // modified after the crawl started
  FetchedAlready  // old, but fetched or confirmed earlier in this crawl
};

// One Admit call and its expected effects; url is checked only when admitted is true, and
// ifModifiedSince defaults to false, so only the row expecting a conditional request sets it.
struct AdmitRow {
  const char* name;
  UrlEntry entry;
  std::function<void(Settings&)> setup;
  LocalCopy copy;  // at the local path of `copyUrl`
  std::string copyUrl;
  bool admitted;
  std::string url;  // current.url afterwards, when admitted
  bool excluded;    // the dequeued URL went to the excluded list
  bool ifModifiedSince = false;
};

// Setup for rows that keep the default settings.
void Nothing(Settings&) {}

// A queued entry of the given kind found on kSite/a/, with 0 as its last field; the start-URL rows
// build their entries by hand with ENTRY_START | ENTRY_BASE in that field.
UrlEntry Found(const std::string& url, int kind = KIND_LINK) {
  return {url, kind, kSite + "/a/", 0};
}

class AdmitTest : public ::testing::Test {
 protected:
  // The fake clock's local time and start describe the same moment, so the blog-month rule and the
  // local copies' modification times are judged against one crawl start.
  void SetUp() override {
    clock.local = {2026, 3, 15, 10, 0, 30, 0};  // blog months 202403 and 202604
    ASSERT_TRUE(platform::LocalToUnix({2026, 3, 15, 10, 0, 30, 0}, start));
  }

  // A job in the middle of a crawl of kSite/a/ with the entry dequeued.
  void Run(const AdmitRow& row) {
    SCOPED_TRACE(row.name);
    // A fresh save directory per row, so a copy written for one row cannot change the next.
    TempDir temp;
    CrawlJob job(clock);
    job.saveDir = temp.path() + "/";
    job.baseUrl = kSite + "/";
    job.startDir = kSite + "/a/";
    job.startDirSlashes = 4;
    job.crawlStartTime = start;
    row.setup(job.settings);
    if (row.copy != LocalCopy::None) {
      const std::string path = temp.path() + "/www.site.example" + row.copyUrl;
      ASSERT_TRUE(platform::fs::CreateDirectory(temp.path() + "/www.site.example"));
      platform::fs::CreateDirectory(temp.path() + "/www.site.example/a");
      ASSERT_TRUE(platform::fs::WriteWholeFile(path, "old copy"));
      // An old copy is dated an hour before the crawl start, and a copy written during the crawl a
      // minute after it.
      const int64_t time = row.copy == LocalCopy::DuringCrawl ? start + 60 : start - 3600;
      ASSERT_TRUE(platform::fs::SetModifiedTime(path, time));
      // FetchedAlready is an old copy whose path the job also remembers as fetched in this crawl.
      if (row.copy == LocalCopy::FetchedAlready) job.RememberFetchedPath(path);
    }
    // The failed-URL row needs its URL recorded as failed before admission; Admit then refuses it
    // without adding it to the excluded list.
    if (row.entry.url == kSite + "/a/failed.html") job.FinishErrorRecord(kSite + "/a/failed.html");
    // Both fields hold the dequeued entry, as they do for a job in mid-crawl.
    job.current = row.entry;
    job.fetching = row.entry;

    EXPECT_EQ(Admit(job), row.admitted);
    if (row.admitted) {
      EXPECT_EQ(job.current.url, row.url);
    }
    // TakeExcluded drains the excluded list, which must hold exactly the dequeued URL, in its
    // queued spelling, or nothing.
    const std::vector<std::string> excluded = job.TakeExcluded();
    if (row.excluded) {
      EXPECT_EQ(excluded, std::vector<std::string>{row.entry.url});
    } else {
      EXPECT_TRUE(excluded.empty());
    }
    // Of all the rows in this file, only the one with an old copy and b_UpdateFile set expects a
    // conditional request.
    EXPECT_EQ(job.sendIfModifiedSince, row.ifModifiedSince);
  }

  FakeClock clock;
  int64_t start = 0;
};

TEST_F(AdmitTest, BasicRulesAndLocalCopies) {
  // With b_UpdateFile on, an existing local copy is fetched again only when it is older than the
  // crawl start and was not fetched earlier in this crawl; with it off, any local copy refuses the
  // URL.
  const auto update = [](Settings& s) { s.b_UpdateFile = 1; };
  // The rows cover a URL too short to be one, percent escapes requested as found, replacement
  // pairs, refusals judged on the queued text, and local copies. The copy check decodes escapes,
  // so b%41.html meets the copy at bA.html. The start-URL rows are admitted despite a local copy
  // and despite a ban list of "*". Local-copy, failed-URL and too-short refusals do not go to the
  // excluded list.
  const std::vector<AdmitRow> rows = {
      {"URL of 7 characters", Found("http://"), Nothing, LocalCopy::None, "", false, "", false},
      {"page below the start directory", Found(kSite + "/a/b.html"), Nothing, LocalCopy::None, "",
       true, kSite + "/a/b.html", false},
      {"escapes requested as found", Found(kSite + "/a/b%20c.html"), Nothing, LocalCopy::None, "",
       true, kSite + "/a/b%20c.html", false},
      {"escaped percent requested as found", Found(kSite + "/a/b%2520c.html"), Nothing,
       LocalCopy::None, "", true, kSite + "/a/b%2520c.html", false},
      {"escapes kept", Found(kSite + "/a/b%20c.html"), [](Settings& s) { s.b_DontConvPercent = 1; },
       LocalCopy::None, "", true, kSite + "/a/b%20c.html", false},
      {"replacement pairs in order", Found(kSite + "/a/old.html"),
       [](Settings& s) {
         s.b_ReplaceURL = 1;
         // Pairs apply in order: "old" gives .../a/new.html, then "new." turns that into
         // .../a/newer.html; the last item, "unpaired", has no partner and changes nothing.
         s.l_ReplaceURL = {"old", "new", "new.", "newer.", "unpaired"};
       },
       LocalCopy::None, "", true, kSite + "/a/newer.html", false},
      {"upper directory judged on the queued text", Found(kSite + "/old/a.html"),
       [](Settings& s) {
         s.b_ReplaceURL = 1;
         // The replaced URL would lie under /a/, but the upper-directory rule sees /old/a.html, so
         // the entry is refused and excluded.
         s.l_ReplaceURL = {"/old/", "/a/"};
       },
       LocalCopy::None, "", false, "", true},
      {"excluded record shows the queued text", Found(kSite + "/old/a.html"),
       [](Settings& s) {
         s.b_ReplaceURL = 1;
         s.l_ReplaceURL = {"/old/", "/new/"};
         s.b_AcceptURL = 1;
         // With accept-only on, the refusal is recorded under the queued /old/ spelling, not the
         // replaced /new/ one.
         s.b_OnlyAccept = 1;
       },
       LocalCopy::None, "", false, "", true},
      {"page name taken before replacement", Found("http://other.example/x.html"),
       [](Settings& s) {
         s.b_ReplaceURL = 1;
         // The entry is refused and excluded even though the replacement turns x.html into x.png.
         s.l_ReplaceURL = {"x.html", "x.png"};
       },
       LocalCopy::None, "", false, "", true},
      {"local copy, no update check", Found(kSite + "/a/b.html"), Nothing, LocalCopy::Old,
       "/a/b.html", false, "", false},
      {"local copy older than the crawl", Found(kSite + "/a/b.html"), update, LocalCopy::Old,
       "/a/b.html", true, kSite + "/a/b.html", false, true},
      {"local copy written during the crawl", Found(kSite + "/a/b.html"), update,
       LocalCopy::DuringCrawl, "/a/b.html", false, "", false},
      {"local copy fetched earlier in this crawl", Found(kSite + "/a/b.html"), update,
       LocalCopy::FetchedAlready, "/a/b.html", false, "", false},
      {"local copy of a decoded name", Found(kSite + "/a/b%41.html"), Nothing, LocalCopy::Old,
       "/a/bA.html", false, "", false},
      {"start URL with a local copy",
       {kSite + "/a/b.html", KIND_LINK, "", ENTRY_START | ENTRY_BASE},
       Nothing,
       LocalCopy::Old,
       "/a/b.html",
       true,
       kSite + "/a/b.html",
       false},
      {"start URL, no filter applies",
       {"http://other.example/x.html", KIND_LINK, "", ENTRY_START | ENTRY_BASE},
       [](Settings& s) { s.l_BanList = {"*"}; },
       LocalCopy::None,
       "",
       true,
       "http://other.example/x.html",
       false},
      {"failed URL", Found(kSite + "/a/failed.html"), Nothing, LocalCopy::None, "", false, "",
       false},
  };
  for (const AdmitRow& row : rows) Run(row);
}

TEST_F(AdmitTest, ListsAndCategories) {
  // Accept list of *.jpg with other-server embedded files turned off, so the image from
  // img.example in the first row is admitted only through the accept list.
  const auto acceptJpg = [](Settings& s) {
    s.b_AcceptURL = 1;
    s.l_AcceptList = {"*.jpg"};
    s.b_else_src = 0;
  };
  const std::vector<AdmitRow> rows = {
      {"accepted image on another server", Found("http://img.example/p.jpg", KIND_EMBEDDED),
       acceptJpg, LocalCopy::None, "", true, "http://img.example/p.jpg", false},
      {"accepted but banned", Found("http://img.example/p.jpg"),
       [&](Settings& s) {
         acceptJpg(s);
         // An accepted URL is still refused by the ban list.
         s.l_BanList = {"http://img.example/*"};
       },
       LocalCopy::None, "", false, "", true},
      {"accepted but banned, ban not shown", Found("http://img.example/p.jpg"),
       [&](Settings& s) {
         acceptJpg(s);
         s.l_BanList = {"http://img.example/*"};
         // b_ShowIgnore 0 keeps this ban refusal off the excluded list.
         s.b_ShowIgnore = 0;
       },
       LocalCopy::None, "", false, "", false},
      {"not in the accept list, others allowed", Found(kSite + "/a/b.html"), acceptJpg,
       LocalCopy::None, "", true, kSite + "/a/b.html", false},
      {"not in the accept list, accept only", Found(kSite + "/a/b.html"),
       [&](Settings& s) {
         acceptJpg(s);
         s.b_OnlyAccept = 1;
       },
       LocalCopy::None, "", false, "", true},
      {"query link refused", Found(kSite + "/a/q.cgi?x=1"), Nothing, LocalCopy::None, "", false, "",
       true},
      {"query link allowed", Found(kSite + "/a/q.cgi?x=1"), [](Settings& s) { s.b_query_href = 1; },
       LocalCopy::None, "", true, kSite + "/a/q.cgi?x=1", false},
      {"embedded query allowed", Found(kSite + "/a/q.cgi?x=1", KIND_EMBEDDED),
       [](Settings& s) { s.b_query_src = 1; }, LocalCopy::None, "", true, kSite + "/a/q.cgi?x=1",
       false},
      {"banned, shown", Found(kSite + "/a/ad.gif"), [](Settings& s) { s.l_BanList = {"*/ad.*"}; },
       LocalCopy::None, "", false, "", true},
      {"banned, not shown", Found(kSite + "/a/ad.gif"),
       [](Settings& s) {
         s.l_BanList = {"*/ad.*"};
         s.b_ShowIgnore = 0;
       },
       LocalCopy::None, "", false, "", false},
      {"ban list off", Found(kSite + "/a/ad.gif"),
       [](Settings& s) {
         s.l_BanList = {"*/ad.*"};
         // b_IgnoreURL 0 turns the ban list off, so the banned pattern no longer applies.
         s.b_IgnoreURL = 0;
       },
       LocalCopy::None, "", true, kSite + "/a/ad.gif", false},
      {"blog month two years back", Found(kSite + "/a/202403.html"), Nothing, LocalCopy::None, "",
       false, "", true},
      {"blog next month", Found(kSite + "/a/d/202604/index.html"), Nothing, LocalCopy::None, "",
       false, "", true},
      {"blog month before the cut-off", Found(kSite + "/a/202402.html"), Nothing, LocalCopy::None,
       "", true, kSite + "/a/202402.html", false},
      {"blog rule off", Found(kSite + "/a/202403.html"), [](Settings& s) { s.b_blog_calendar = 0; },
       LocalCopy::None, "", true, kSite + "/a/202403.html", false},
      {"other server page", Found("http://other.example/x.html"), Nothing, LocalCopy::None, "",
       false, "", true},
      {"other server page allowed", Found("http://other.example/x.html"),
       [](Settings& s) { s.b_else_href = 1; }, LocalCopy::None, "", true,
       "http://other.example/x.html", false},
      {"other server image allowed", Found("http://other.example/x.gif", KIND_EMBEDDED), Nothing,
       LocalCopy::None, "", true, "http://other.example/x.gif", false},
      {"other server image refused", Found("http://other.example/x.gif", KIND_EMBEDDED),
       [](Settings& s) { s.b_else_src = 0; }, LocalCopy::None, "", false, "", true},
      {"anchor to a file on another server follows the hyperlink switch",
       Found("http://other.example/src/os.py"), Nothing, LocalCopy::None, "", false, "", true},
      {"anchor to a file on another server allowed", Found("http://other.example/src/os.py"),
       [](Settings& s) { s.b_else_href = 1; }, LocalCopy::None, "", true,
       "http://other.example/src/os.py", false},
      {"other server embedded page", Found("http://other.example/f.html", KIND_EMBEDDED),
       [](Settings& s) {
         // An embedded page on another server follows the embedded switch, so it is refused even
         // with other-server links allowed.
         s.b_else_href = 1;
         s.b_else_src = 0;
       },
       LocalCopy::None, "", false, "", true},
      {"upper directory page", Found(kSite + "/b/x.html"), Nothing, LocalCopy::None, "", false, "",
       true},
      {"upper directory page allowed", Found(kSite + "/b/x.html"),
       [](Settings& s) { s.b_updir_href = 1; }, LocalCopy::None, "", true, kSite + "/b/x.html",
       false},
      {"upper directory image", Found(kSite + "/img/x.gif"), Nothing, LocalCopy::None, "", true,
       kSite + "/img/x.gif", false},
      {"upper directory image refused", Found(kSite + "/img/x.gif"),
       [](Settings& s) { s.b_updir_src = 0; }, LocalCopy::None, "", false, "", true},
  };
  for (const AdmitRow& row : rows) Run(row);
}

// The crawl runs on http://www.site.example/a/; its https pages are the same
// server, and map to the same local files.
TEST_F(AdmitTest, HttpsIsTheSameServer) {
  const std::string secure = "https://www.site.example";
  // The other-server switches are off, so each admitted https row passes only because it counts as
  // the same server as kSite.
  const auto noOtherServer = [](Settings& s) {
    s.b_else_href = 0;
    s.b_else_src = 0;
  };
  const std::vector<AdmitRow> rows = {
      {"https page below the start directory", Found(secure + "/a/b.html"), noOtherServer,
       LocalCopy::None, "", true, secure + "/a/b.html", false},
      {"https image above it", Found(secure + "/img/x.gif"), noOtherServer, LocalCopy::None, "",
       true, secure + "/img/x.gif", false},
      {"https page above it refused", Found(secure + "/top.html"),
       [](Settings& s) { s.b_updir_href = 0; }, LocalCopy::None, "", false, "", true},
      {"https on another server refused", Found("https://other.example/a.html"), noOtherServer,
       LocalCopy::None, "", false, "", true},
      {"https on another port refused", Found(secure + ":8443/a/b.html"), noOtherServer,
       LocalCopy::None, "", false, "", true},
      {"https host that ends like ours refused", Found("https://xwww.site.example/a/b.html"),
       noOtherServer, LocalCopy::None, "", false, "", true},
      {"https file already saved from http", Found(secure + "/a/b.html"), Nothing, LocalCopy::Old,
       "/a/b.html", false, "", false},
  };
  for (const AdmitRow& row : rows) Run(row);
}

// PrepareBase clears archivePrefix in every case. It sets baseUrl to the scheme, host and port
// plus "/" and startDir to the URL up to its last '/', with startDirSlashes counting the slashes
// in startDir; for example, .../a/b%20c/index.html gives five. A bare host gets "/", and the
// default https port is dropped. On failure it writes one error line to the view, marks the URL
// failed, and the rows expect empty baseUrl and startDir with 10 slashes.
TEST(PrepareBaseTest, SetsTheSiteContext) {
  const struct {
    const char* name;
    std::string url;
    bool ok;
    std::string baseUrl;
    std::string startDir;
    int slashes;
    std::string errorLine;
  } cases[] = {
      {"page in a directory", kSite + "/a/b%20c/index.html", true, kSite + "/", kSite + "/a/b%20c/",
       5, ""},
      {"bare host gets its root", kSite, true, kSite + "/", kSite + "/", 3, ""},
      {"https page", "https://www.site.example/a/index.html", true, "https://www.site.example/",
       "https://www.site.example/a/", 4, ""},
      {"https bare host", "https://www.site.example", true, "https://www.site.example/",
       "https://www.site.example/", 3, ""},
      {"https default port", "https://www.site.example:443/a/", true, "https://www.site.example/",
       "https://www.site.example/a/", 4, ""},
      {"not http", "ftp://www.site.example/", false, "", "", 10,
       "URL HTTP Error : ftp://www.site.example/"},
      {"host without a dot", "http://localhost:8080", true, "http://localhost:8080/",
       "http://localhost:8080/", 3, ""},
      {"fails the link check", "http://www.site.example/a:b", false, "", "", 10,
       "URL Error : http://www.site.example/a:b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    CrawlJob job(clock);
    RecordingCrawlView view;
    // The stale value shows that archivePrefix is cleared whether or not the URL is accepted.
    job.archivePrefix = "stale";
    EXPECT_EQ(PrepareBase(job, view, c.url), c.ok);
    EXPECT_EQ(job.archivePrefix, "");
    EXPECT_EQ(job.baseUrl, c.baseUrl);
    EXPECT_EQ(job.startDir, c.startDir);
    EXPECT_EQ(job.startDirSlashes, c.slashes);
    if (c.ok) {
      EXPECT_TRUE(view.errorLines.empty());
    } else {
      EXPECT_EQ(view.errorLines, std::vector<std::string>{c.errorLine});
      EXPECT_TRUE(job.IsFailed(c.url));
    }
  }
}

// The check applies only while b_AcceptURL is on; patterns match case-sensitively, and http and
// https are treated as the same scheme in either direction, but the host must still agree.
TEST(AdmissionRulesTest, AcceptListPatterns) {
  const struct {
    const char* pattern;
    const char* url;
    bool match;
  } cases[] = {
      {"http://s.example/*", "http://s.example/", true},
      {"http://s.example/*", "http://s.example/a/b.html", true},
      {"http://s.example/*", "http://s.example", false},
      {"*.htm", "http://s.example/a.html", false},
      {"*.htm", "http://s.example/a.htm", true},
      {"http://s.example/?.gif", "http://s.example/a.gif", true},
      {"http://s.example/?.gif", "http://s.example/.gif", false},
      {"*.JPG", "http://s.example/a.jpg", false},
      {"http://s.example/*", "https://s.example/a.html", true},
      {"https://s.example/*", "http://s.example/a.html", true},
      {"http://s.example/*", "https://t.example/a.html", false},
      {"*.gif", "https://s.example/a.gif", true},
      {"http*://s.example/*", "https://s.example/a.html", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.url);
    Settings settings;
    settings.b_AcceptURL = 1;
    // A first pattern that never matches makes sure the later patterns are still tried.
    settings.l_AcceptList = {"nothing", c.pattern};
    EXPECT_EQ(InAcceptList(settings, c.url), c.match);
    settings.b_AcceptURL = 0;
    EXPECT_FALSE(InAcceptList(settings, c.url));
  }
}

// A URL without a query always passes. A query passes for links under b_query_href and for
// embedded files under b_query_src, and the redirect row passes under the hyperlink switch. With
// both switches off, an embedded file passes only when the path before '?' ends in .css or .js, so
// css.cgi?t.css and logo.png?v=1 are refused.
TEST(AdmissionRulesTest, QueryRule) {
  const struct {
    const char* url;
    int kind;
    bool src;
    bool href;
    bool passes;
  } cases[] = {
      {"http://s.example/a.html", KIND_LINK, false, false, true},
      {"http://s.example/q.cgi?a=1", KIND_EMBEDDED, true, false, true},
      {"http://s.example/q.cgi?a=1", KIND_EMBEDDED, false, true, false},
      {"http://s.example/q.cgi?a=1", KIND_LINK, false, true, true},
      {"http://s.example/q.cgi?a=1", KIND_LINK, true, false, false},
      {"http://s.example/q.cgi?a=1", KIND_REDIRECT_OTHER, false, true, true},
      {"http://s.example/d/?a=1/", KIND_LINK, false, true, true},
      {"http://s.example/q?a=1/b", KIND_LINK, false, true, false},
      // A versioned style sheet or script is needed to show the page.
      {"http://s.example/t.css?2022.1", KIND_EMBEDDED, false, false, true},
      {"http://s.example/app.js?v=3&x=1", KIND_EMBEDDED, false, false, true},
      {"http://s.example/t.css?2022.1", KIND_LINK, false, false, false},
      {"http://s.example/logo.png?v=1", KIND_EMBEDDED, false, false, false},
      {"http://s.example/css.cgi?t.css", KIND_EMBEDDED, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " kind " + std::to_string(c.kind));
    Settings settings;
    settings.b_query_src = c.src;
    settings.b_query_href = c.href;
    EXPECT_EQ(PassesQueryRule(settings, c.url, c.kind), c.passes);
  }
}

// Only meta tags before </head> are read, case-insensitively, and a robots tag holding noindex,
// nofollow or none refuses the page. b_DisableReadMeta turns the check off, and a page with no
// </head>, or with an unclosed meta tag, is not refused.
TEST(AdmissionRulesTest, RobotsMetaTag) {
  const struct {
    const char* name;
    std::string page;
    bool disabled;
    bool refuses;
  } cases[] = {
      {"noindex", "<head><meta name=\"robots\" content=\"noindex,follow\"></head>", false, true},
      {"later meta tag, upper case",
       "<HEAD><meta charset=\"x\"><META NAME=\"ROBOTS\" CONTENT=\"NONE\"></HEAD>", false, true},
      {"nofollow", "<head><meta name=robots content=nofollow></head>", false, true},
      {"reading meta tags disabled", "<head><meta name=robots content=noindex></head>", true,
       false},
      {"robots allows", "<head><meta name=\"robots\" content=\"index,follow\"></head>", false,
       false},
      {"no head end", "<head><meta name=robots content=noindex>", false, false},
      {"no meta tag", "<head><title>robots noindex</title></head>", false, false},
      {"meta tag not closed", "<head><meta name=robots content=noindex</head>", false, false},
      {"meta after the head", "<head></head><meta name=robots content=noindex>", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.b_DisableReadMeta = c.disabled;
    EXPECT_EQ(RobotsRefuses(settings, MemBuffer(c.page)), c.refuses);
  }
}

}  // namespace

// A link found on kSite/a/index.html: is it refused for good? The answer
// must agree with what admission later does with the queued link.
TEST(LinkNeverSavedTest, AgreesWithAdmission) {
  const auto nothing = [](Settings&) {};
  const struct {
    const char* name;
    std::string url;
    LinkKind kind;
    std::function<void(Settings&)> setup;
    bool neverSaved;
  } cases[] = {
      {"page on the same server", kSite + "/a/b.html", LINK_HREF, nothing, false},
      {"page above the start directory, switch off", kSite + "/up.html", LINK_HREF,
       [](Settings& s) { s.b_updir_href = 0; }, true},
      {"page above the start directory, switch on", kSite + "/up.html", LINK_HREF,
       [](Settings& s) { s.b_updir_href = 1; }, false},
      {"https page above the start directory", "https://www.site.example/up.html", LINK_HREF,
       [](Settings& s) { s.b_updir_href = 0; }, true},
      {"server root above the start directory", kSite + "/", LINK_HREF,
       [](Settings& s) { s.b_updir_href = 0; }, true},
      {"image above the start directory, switch on", kSite + "/i.png", LINK_SRC,
       [](Settings& s) { s.b_updir_src = 1; }, false},
      {"image above the start directory, switch off", kSite + "/i.png", LINK_SRC,
       [](Settings& s) { s.b_updir_src = 0; }, true},
      {"page above, accepted by the accept list", kSite + "/up.html", LINK_HREF,
       [](Settings& s) {
         s.b_updir_href = 0;
         s.b_AcceptURL = 1;
         s.l_AcceptList = {"*/up.html"};
       },
       false},
      {"page on another server, switch off", "http://other.example/p.html", LINK_HREF,
       [](Settings& s) { s.b_else_href = 0; }, true},
      {"page on another server, switch on", "http://other.example/p.html", LINK_HREF,
       [](Settings& s) { s.b_else_href = 1; }, false},
      {"image on another server, switch off", "http://cdn.example/i.png", LINK_SRC,
       [](Settings& s) { s.b_else_src = 0; }, true},
      {"image on another server, switch on", "http://cdn.example/i.png", LINK_SRC,
       [](Settings& s) { s.b_else_src = 1; }, false},
      {"https page on another server", "https://other.example/p.html", LINK_HREF,
       [](Settings& s) { s.b_else_href = 0; }, true},
      {"ban list", kSite + "/a/ads/x.gif", LINK_SRC,
       [](Settings& s) {
         s.b_IgnoreURL = 1;
         s.l_BanList = {"*/ads/*"};
       },
       true},
      {"ban list off", kSite + "/a/ads/x.gif", LINK_SRC,
       [](Settings& s) {
         s.b_IgnoreURL = 0;
         s.l_BanList = {"*/ads/*"};
       },
       false},
      {"accept list only", "http://other.example/p.html", LINK_HREF,
       [](Settings& s) {
         s.b_AcceptURL = 1;
         s.b_OnlyAccept = 1;
         s.l_AcceptList = {"http://www.site.example/*"};
       },
       true},
      {"accepted on another server", "http://other.example/p.html", LINK_HREF,
       [](Settings& s) {
         s.b_else_href = 0;
         s.b_AcceptURL = 1;
         s.l_AcceptList = {"http://other.example/*"};
       },
       false},
      {"query refused", kSite + "/a/list.cgi?a=1", LINK_HREF,
       [](Settings& s) { s.b_query_href = 0; }, true},
      {"mail", "mailto:a@site.example", LINK_HREF, nothing, true},
      {"other scheme", "ftp://www.site.example/a/f.zip", LINK_HREF, nothing, true},
      {"scheme in capitals", "HTTP://www.site.example/a/b.html", LINK_HREF, nothing, true},
      {"deeper than the depth limit", kSite + "/a/1/2/3/4/5/6/7/8/9/10/11/12/x.html", LINK_HREF,
       [](Settings& s) {
         s.n_DownDepth = 1;
         s.n_Depth = 2;
       },
       false},
      {"larger than the size limit", kSite + "/a/big.zip", LINK_SRC,
       [](Settings& s) {
         s.b_UpperSize = 1;
         s.n_UpperSize = 1;
       },
       false},
  };
  FakeClock clock;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh job per case with the same site context that AdmitTest::Run sets, while
    // kSite/a/index.html is the page being processed.
    CrawlJob job(clock);
    job.baseUrl = kSite + "/";
    job.startDir = kSite + "/a/";
    job.startDirSlashes = 4;
    c.setup(job.settings);
    job.current = {kSite + "/a/index.html", KIND_LINK, kSite + "/", 0};
    job.fetching = job.current;
    EXPECT_EQ(job.LinkNeverSaved(c.url, c.kind), c.neverSaved);

    if (!c.url.starts_with("http://")) continue;
    // Admission of the same link, queued as the page processor queues it.
    TempDir temp;
    job.saveDir = temp.path() + "/";
    // QueuedEntryKind maps the link kind to the entry kind the page processor queues, and the
    // referrer is the page being processed.
    job.current = {c.url, QueuedEntryKind(c.kind), kSite + "/a/index.html", 0};
    job.fetching = job.current;
    // Admit must agree, so the depth and size rows, which LinkNeverSaved does not refuse, must be
    // admitted here as well.
    EXPECT_EQ(Admit(job), !c.neverSaved);
  }

  // In local-file mode, a link to another server with b_else_href off is still not reported as
  // never saved.
  CrawlJob tool(clock);
  tool.localFileMode = true;
  tool.settings.b_else_href = 0;
  EXPECT_FALSE(tool.LinkNeverSaved("http://other.example/p.html", LINK_HREF));
}

// A URL recorded as failed is not reported as never saved, so links to it on saved pages are still
// rewritten.
TEST(LinkNeverSavedTest, FailedUrlsAreStillRewritten) {
  FakeClock clock;
  CrawlJob job(clock);
  job.baseUrl = kSite + "/";
  job.startDir = kSite + "/";
  job.FinishErrorRecord(kSite + "/gone.html");
  EXPECT_FALSE(job.LinkNeverSaved(kSite + "/gone.html", LINK_HREF));
}

// A start URL without an extension is saved as a directory. A link to it
// (in either scheme, after the replacement pairs) must name that same file
// when it is admitted and when a page's link to it is rewritten, or the
// page is fetched twice and links to it point at a file never written.
TEST(StartUrlTest, ALinkToAStartUrlNamesTheStartPage) {
  FakeClock clock;
  TempDir temp;
  CrawlJob job(clock);
  job.saveDir = temp.path() + "/";
  job.settings.b_ReplaceURL = 1;
  job.settings.l_ReplaceURL = {"/old-name", "/name"};
  // Two CR LF separated start URLs, both tagged ENTRY_START | ENTRY_BASE; the first has no
  // extension, the second has one.
  job.LoadStartList(kSite + "/name\r\n" + kSite + "/docs/page.html\r\n", ENTRY_START | ENTRY_BASE);
  job.baseUrl = kSite + "/";
  job.startDir = kSite + "/";

  const struct {
    const char* name;
    std::string url;
    bool start;
  } cases[] = {
      {"the start URL", kSite + "/name", true},
      {"in https", "https://www.site.example/name", true},
      {"before a replacement pair", kSite + "/old-name", true},
      {"another name", kSite + "/name2", false},
      {"the page of the same name", kSite + "/name.html", false},
      {"a start URL with an extension", kSite + "/docs/page.html", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // LinkSavedAsStartPage must agree with PageSavedAsStartPage after Admit, and the local path
    // must be the one UrlToLocalPath gives with that start flag.
    EXPECT_EQ(job.LinkSavedAsStartPage(c.url), c.start);
    job.current = {c.url, KIND_LINK, kSite + "/", 0};
    job.fetching = job.current;
    ASSERT_TRUE(Admit(job));
    EXPECT_EQ(job.PageSavedAsStartPage(), c.start);
    EXPECT_EQ(job.localPath, UrlToLocalPath(job.current.url, job.saveDir, c.start, job.settings));
    // The extensionless start URL maps to name/index.html, and its https spelling and its spelling
    // before the replacement pair land on the same file.
    if (c.start && c.url.ends_with("name")) {
      EXPECT_TRUE(job.localPath.ends_with("/www.site.example/name/index.html")) << job.localPath;
    }
  }

  // A new crawl forgets the start URLs of the last one.
  job.ClearQueue();
  EXPECT_FALSE(job.LinkSavedAsStartPage(kSite + "/name"));
}
