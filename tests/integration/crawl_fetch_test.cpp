// One crawl step's fetch against real servers: the headers sent, the
// failure records, redirects, authentication, 503 retries and the update
// check's 304.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "integration/crawl_support.h"
#include "integration/test_server.h"
#include "platform/charset.h"
#include "platform/fs.h"
#include "support/text_files.h"

namespace itest {
namespace {

// Requests as the server saw them, in order.
struct Requests {
  // Record runs inside the server's request handlers while the test thread reads through the
  // accessors below, so every member function takes this lock before touching either vector.
  std::mutex mutex;
  // The two vectors are parallel: Record appends to both under one lock, so index i in paths and
  // in headers always describes the same request, numbered in order of arrival.
  std::vector<std::string> paths;
  std::vector<httplib::Headers> headers;

  void Record(const httplib::Request& request) {
    std::lock_guard<std::mutex> lock(mutex);
    paths.push_back(request.path);
    headers.push_back(request.headers);
  }
  // Returns a copy, so the caller can compare or iterate it after the lock is released.
  std::vector<std::string> Paths() {
    std::lock_guard<std::mutex> lock(mutex);
    return paths;
  }
  // Counts exact matches only; for example four recorded "/busy.html" entries give 4 for
  // "/busy.html" and 0 for "/busy".
  int Count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& p : paths) n += p == path;
    return n;
  }
  // Gives placeholder strings instead of failing, so a missing request or header appears as a
  // readable mismatch in EXPECT_EQ rather than as an out-of-range access.
  std::string Header(size_t index, const char* name) {
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= headers.size()) return "<no request>";
    auto it = headers[index].find(name);
    return it == headers[index].end() ? "<absent>" : it->second;
  }
};

// Registers a GET handler that records the request, then answers with the given body and type. The
// handler copies type and body because it runs after this call returns, but holds seen by
// reference, so the Requests object must still exist whenever the server answers.
void Serve(TestServer& server, Requests& seen, const std::string& path, const std::string& type,
           const std::string& body) {
  server.server().Get(path,
                      [&seen, type, body](const httplib::Request& req, httplib::Response& res) {
                        seen.Record(req);
                        res.set_content(body, type.c_str());
                      });
}

using CrawlFetchTest = CrawlFixture;

TEST_F(CrawlFetchTest, SendsTheConfiguredHeadersAndRefererOfEachLink) {
  TestServer server;
  Requests seen;
  Serve(server, seen, "/start.html", "text/html",
        "<html><body><a href=\"a.html\">a</a></body></html>");
  Serve(server, seen, "/a.html", "text/html", "<html><body>a</body></html>");
  server.Start();
  const std::string start = server.Url("/start.html");

  // UI_FINISHED is the status of a crawl that ends normally; several tests also use it when some
  // of the crawl's fetches failed.
  EXPECT_EQ(Crawl(start), UI_FINISHED);
  // ASSERT rather than EXPECT, because the header checks below address requests by index and would
  // be meaningless in another order.
  ASSERT_EQ(seen.Paths(), (std::vector<std::string>{"/start.html", "/a.html"}));
  const Settings& s = job->settings;
  EXPECT_EQ(seen.Header(0, "Accept"), s.s_Accept);
  EXPECT_EQ(seen.Header(0, "Accept-Language"), s.s_AccLanguage);
  EXPECT_EQ(seen.Header(0, "User-Agent"), s.s_UserAgent);
  // Compressed transfers are asked for unless b_Compress is off.
  EXPECT_EQ(seen.Header(0, "Accept-Encoding"), "gzip, deflate, br");
  // Automatic Referer: a start URL is its own referrer, a found link gets
  // the page it was found on.
  EXPECT_EQ(seen.Header(0, "Referer"), start);
  // Request 1 is a.html, found on the start page, so its automatic Referer is the start URL as
  // well.
  EXPECT_EQ(seen.Header(1, "Referer"), start);
  // Both pages count as fetched: the start page and the one link it holds.
  EXPECT_EQ(job->fetchedCount, 2);
  // Saved files sit below a directory named after the host, followed by the URL path.
  EXPECT_TRUE(Saved("127.0.0.1/start.html"));
  EXPECT_EQ(ReadSaved("127.0.0.1/a.html"), "<html><body>a</body></html>");
}

// The fixed Referer of modes 0 and 2, a user agent drawn from the list,
// and the crawl's cookie, as the server receives them.
TEST_F(CrawlFetchTest, FixedRefererRandomAgentAndCookieReachTheServer) {
  TestServer server;
  Requests seen;
  Serve(server, seen, "/start.html", "text/html",
        "<html><body><a href=\"a.html\">a</a></body></html>");
  Serve(server, seen, "/a.html", "text/html", "<html><body>a</body></html>");
  server.Start();
  const std::string start = server.Url("/start.html");
  const std::string fixed = "http://referer.example/from.html";
  const StringList agents = {"Agent-One/1.0", "Agent-Two/2.0", "Agent-Three/3.0"};
  // mode is written to n_Referer; startReferer and linkReferer are the Referer values expected on
  // request 0 (the start page) and request 1 (a.html).
  struct Case {
    const char* name;
    int mode;
    std::string startReferer;
    std::string linkReferer;
  };
  // Mode 0 sends the fixed value on both requests; mode 2 sends it only on the start URL, so
  // a.html falls back to the automatic Referer, the start page.
  const std::vector<Case> cases = {
      {"mode 0: every request", 0, fixed, fixed},
      {"mode 2: start URLs only", 2, fixed, start},
  };
  // Both cases share one fixture and one Requests, so the state left by the previous case is reset
  // first.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Cleared so that indices 0 and 1 below refer to this case's crawl and not to the previous
    // one.
    seen.paths.clear();
    seen.headers.clear();
    // Removes the previous case's saved copies so each case begins with the same empty save tree.
    platform::fs::RemoveFile(SavePath("127.0.0.1/start.html"));
    platform::fs::RemoveFile(SavePath("127.0.0.1/a.html"));
    Settings& s = job->settings;
    s.n_Referer = test.mode;
    s.s_Referer = fixed;
    // With b_UARandom on, each request may carry any entry of l_UserAgentList; the loop below
    // checks membership, not which entry.
    s.b_UARandom = 1;
    s.l_UserAgentList = agents;
    s.b_SendCookie = 1;
    // The cookie URL is the server root, so both requested paths fall under it; the expectations
    // show s_Cookie_URL and b_Cookie_Data arriving unchanged as the Cookie header.
    s.s_Cookie_URL = server.Url("/");
    s.b_Cookie_Data = "session=abc123";

    EXPECT_EQ(Crawl(start), UI_FINISHED);
    ASSERT_EQ(seen.Paths(), (std::vector<std::string>{"/start.html", "/a.html"}));
    EXPECT_EQ(seen.Header(0, "Referer"), test.startReferer);
    EXPECT_EQ(seen.Header(1, "Referer"), test.linkReferer);
    for (size_t i = 0; i < 2; ++i) {
      const std::string agent = seen.Header(i, "User-Agent");
      EXPECT_NE(std::find(agents.begin(), agents.end(), agent), agents.end()) << agent;
      EXPECT_EQ(seen.Header(i, "Cookie"), "session=abc123");
    }
    EXPECT_TRUE(view.ErrorLines().empty());
  }
}

// Over many requests the random agent takes more than one value of the list.
TEST_F(CrawlFetchTest, RandomAgentVaries) {
  TestServer server;
  Requests seen;
  std::string links = "<html><body>";
  // Thirty linked pages plus the start page give 31 requests, enough draws from the two-entry list
  // for both values to appear.
  for (int i = 0; i < 30; ++i) {
    const std::string name = "/p" + std::to_string(i) + ".html";
    Serve(server, seen, name, "text/html", "<html>p</html>");
    links += "<a href=\"p" + std::to_string(i) + ".html\">p</a>";
  }
  Serve(server, seen, "/start.html", "text/html", links + "</body></html>");
  server.Start();
  job->settings.b_UARandom = 1;
  job->settings.l_UserAgentList = {"Agent-One/1.0", "Agent-Two/2.0"};
  EXPECT_EQ(Crawl(server.Url("/start.html")), UI_FINISHED);
  std::vector<std::string> agents;
  // Paths() copies the list on each pass; the loop reads the User-Agent of every recorded request
  // in arrival order.
  for (size_t i = 0; i < seen.Paths().size(); ++i) agents.push_back(seen.Header(i, "User-Agent"));
  EXPECT_EQ(agents.size(), 31u);
  EXPECT_NE(std::count(agents.begin(), agents.end(), "Agent-One/1.0"), 0);
  EXPECT_NE(std::count(agents.begin(), agents.end(), "Agent-Two/2.0"), 0);
}

TEST_F(CrawlFetchTest, FailuresBecomeErrorRecords) {
  TestServer server;
  Requests seen;
  server.server().Get("/missing.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    // These three handlers set only a status and send no body, so the crawler sees a bare 404, 500
    // or 503.
    res.status = 404;
  });
  server.server().Get("/broken.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    res.status = 500;
  });
  server.server().Get("/busy.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    res.status = 503;
  });
  server.server().Get("/moved.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    // /elsewhere.html has no route, so the server library answers it with 404, which becomes the
    // fourth error line.
    res.set_redirect("/elsewhere.html", 301);
  });
  // Five bytes, below the ten-byte lower bound set below, so this image is refused and not saved.
  Serve(server, seen, "/tiny.png", "image/png", "12345");
  Serve(server, seen, "/page.html", "text/html",
        "<html><body><img src=\"tiny.png\"></body></html>");
  server.Start();
  // b_BottomSize switches the lower size bound on and n_BottomSize sets it; a body smaller than it
  // is reported as an error.
  job->settings.b_BottomSize = 1;
  job->settings.n_BottomSize = 10;
  // A port nothing listens on: a server started and stopped at once.
  std::string refused;
  {
    // gone is destroyed at the closing brace, stopping its listener, while the URL keeps its port,
    // so a request to it finds nothing listening.
    TestServer gone;
    gone.Start();
    refused = gone.Url("/x.html");
  }

  // Start URLs are separated by CRLF; each becomes a start URL in this order, which fixes the
  // order of the error lines.
  const std::string text = server.Url("/missing.html") + "\r\n" + server.Url("/broken.html") +
                           "\r\n" + server.Url("/busy.html") + "\r\n" + server.Url("/moved.html") +
                           "\r\n" + refused + "\r\n" + server.Url("/page.html");
  // The crawl still ends as UI_FINISHED because page.html is fetched, even though every other
  // start URL fails.
  EXPECT_EQ(Crawl(text), UI_FINISHED);

  // The image error comes last because tiny.png is found only while processing page.html, the last
  // start URL.
  const std::vector<std::string> expected = {
      "404 Not Found : " + server.Url("/missing.html"),
      "500 Internal Server Error : " + server.Url("/broken.html"),
      "503 Service Unavailable : " + server.Url("/busy.html"),
      // A start URL's redirect is followed; its target is missing here.
      "404 Not Found : " + server.Url("/elsewhere.html"),
      "No Response : " + refused,
      Sjis("取得サイズ下限以下") + " : " + server.Url("/tiny.png"),
  };
  EXPECT_EQ(view.ErrorLines(), expected);
  // n_RetryCnt 3: the first request and three retries.
  EXPECT_EQ(seen.Count("/busy.html"), 4);
  EXPECT_FALSE(Saved("127.0.0.1/tiny.png"));
  // One error per expected line: six. Only page.html counts as fetched, since tiny.png is refused
  // for its size.
  EXPECT_EQ(job->errorCount, 6);
  EXPECT_EQ(job->fetchedCount, 1);
}

TEST_F(CrawlFetchTest, RedirectOfAFoundLinkIsFollowedOnceInPlace) {
  TestServer server;
  Requests seen;
  Serve(server, seen, "/start.html", "text/html",
        "<html><body><a href=\"old.html\">o</a><a href=\"loop.html\">l</a></body></html>");
  // old.html is a one-step redirect; loop.html below is a chain of two, to show where following
  // stops.
  server.server().Get("/old.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    res.set_redirect("/new.html", 301);
  });
  Serve(server, seen, "/new.html", "text/html", "<html><body>new</body></html>");
  // loop.html → loop2.html → loop3.html; loop3.html has no route and must never be requested.
  server.server().Get("/loop.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    res.set_redirect("/loop2.html", 302);
  });
  server.server().Get("/loop2.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    res.set_redirect("/loop3.html", 302);
  });
  server.Start();

  // The status is not checked; the test looks only at saved files, request counts and the error
  // list.
  Crawl(server.Url("/start.html"));
  // The target's body is saved under the name first requested.
  EXPECT_EQ(ReadSaved("127.0.0.1/old.html"), "<html><body>new</body></html>");
  // The redirect target is not stored a second time under its own name.
  EXPECT_FALSE(Saved("127.0.0.1/new.html"));
  // A second redirect is recorded with its target, and nothing is saved.
  EXPECT_FALSE(Saved("127.0.0.1/loop.html"));
  // The crawler follows one redirect in place; the second redirect, from loop2.html, is not
  // followed, so loop3.html is never asked for.
  EXPECT_EQ(seen.Count("/loop3.html"), 0);
  ASSERT_EQ(view.ErrorLines().size(), 1u);
  // The line holds the status text, the URL first requested and, after " -> ", the Location
  // exactly as the server sent it, here a relative path.
  EXPECT_EQ(view.ErrorLines()[0], "302 Found : " + server.Url("/loop.html") + " -> /loop3.html");
}

TEST_F(CrawlFetchTest, RedirectIsQueuedWhenNotFollowedInPlace) {
  TestServer server;
  Requests seen;
  Serve(server, seen, "/start.html", "text/html",
        "<html><body><a href=\"old.html\">o</a><a href=\"nopath.html\">n</a></body></html>");
  server.server().Get("/old.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    res.set_redirect("/new.html", 301);
  });
  server.server().Get("/nopath.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    res.set_redirect("http://example.jp", 301);
  });
  Serve(server, seen, "/new.html", "text/html", "<html><body>new</body></html>");
  server.Start();
  // With b_GetRedirect off the crawler does not follow in place: the target is treated as a new
  // link, so new.html is saved under its own name and old.html not at all.
  job->settings.b_GetRedirect = 0;

  Crawl(server.Url("/start.html"));
  EXPECT_TRUE(Saved("127.0.0.1/new.html"));
  EXPECT_FALSE(Saved("127.0.0.1/old.html"));
  // Neither redirect is reported as an error.
  EXPECT_TRUE(view.ErrorLines().empty());
  // A target without a path is only listed as excluded.
  const auto excluded = view.ExcludedLines();
  // The excluded list holds the target string as the server sent it, without an added path.
  EXPECT_NE(std::find(excluded.begin(), excluded.end(), "http://example.jp"), excluded.end());
}

TEST_F(CrawlFetchTest, BasicAuthenticationForTheMatchingRealm) {
  TestServer server;
  Requests seen;
  const std::string expected = "Basic dXNlcjpwYXNz";  // user:pass
  // Builds a handler around a body: it takes expected and seen by reference and the body by copy.
  // A request lacking exactly the expected Authorization header gets a 401 carrying an ETag and a
  // Basic challenge for realm "members".
  auto guarded = [&](const std::string& body) {
    return [&, body](const httplib::Request& req, httplib::Response& res) {
      seen.Record(req);
      if (req.get_header_value("Authorization") != expected) {
        res.status = 401;
        res.set_header("ETag", "\"not-the-realm\"");
        res.set_header("WWW-Authenticate", "Basic realm=\"members\"");
        return;
      }
      res.set_content(body, "text/html");
    };
  };
  server.server().Get("/club/index.html",
                      guarded("<html><body><a href=\"b.html\">b</a></body></html>"));
  server.server().Get("/club/b.html", guarded("<html><body>b</body></html>"));
  server.Start();
  Settings& s = job->settings;
  // s_AuthName must equal the realm in the challenge for the credentials in s_AuthUser and
  // s_AuthPass to be sent.
  s.b_Auth = 1;
  s.s_AuthName = "members";
  s.s_AuthUser = "user";
  s.s_AuthPass = "pass";

  EXPECT_EQ(Crawl(server.Url("/club/index.html")), UI_FINISHED);
  EXPECT_TRUE(Saved("127.0.0.1/club/index.html"));
  EXPECT_TRUE(Saved("127.0.0.1/club/b.html"));
  // The first request is refused and repeated once; b.html carries the
  // header from its first request.
  EXPECT_EQ(seen.Paths(),
            (std::vector<std::string>{"/club/index.html", "/club/index.html", "/club/b.html"}));
  // authScope becomes the directory of the URL that needed credentials, which is why b.html below
  // it carries them on its first request.
  EXPECT_EQ(s.authScope, server.Url("/club/"));
}

TEST_F(CrawlFetchTest, OtherRealmIsRecorded) {
  TestServer server;
  // The challenge names realm "staff", which does not match s_AuthName, so the crawler does not
  // retry with credentials.
  server.server().Get("/x.html", [&](const httplib::Request&, httplib::Response& res) {
    res.status = 401;
    res.set_header("WWW-Authenticate", "Basic realm=\"staff\"");
  });
  server.Start();
  job->settings.b_Auth = 1;
  job->settings.s_AuthName = "members";
  // Nothing is saved, so the crawl reports UI_NOTHING_FETCHED instead of UI_FINISHED.
  EXPECT_EQ(Crawl(server.Url("/x.html")), UI_NOTHING_FETCHED);
  ASSERT_EQ(view.ErrorLines().size(), 1u);
  EXPECT_EQ(view.ErrorLines()[0], "401 Unauthorized : " + server.Url("/x.html"));
}

TEST_F(CrawlFetchTest, UnchangedPageIsConfirmedAndItsLinksFollowed) {
  TestServer server;
  Requests seen;
  Serve(server, seen, "/start.html", "text/html",
        "<html><body><a href=\"c.html\">c</a></body></html>");
  server.server().Get("/c.html", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    // Answers 304 only to a conditional request; an unconditional one would receive the changed
    // body, which the test must never see saved.
    if (req.has_header("If-Modified-Since")) {
      res.status = 304;
      return;
    }
    res.set_content("<html><body>changed</body></html>", "text/html");
  });
  Serve(server, seen, "/d.html", "text/html", "<html><body>d</body></html>");
  server.Start();
  // With b_UpdateFile on, a file that already has a local copy is requested with If-Modified-Since
  // taken from that copy's modification time.
  job->settings.b_UpdateFile = 1;
  // An old local copy of c.html that links to d.html.
  const std::string local = SavePath("127.0.0.1/c.html");
  ASSERT_TRUE(MakeDirectories(SavePath("127.0.0.1")));
  const std::string old = "<html><body><a href=\"d.html\">d</a></body></html>";
  ASSERT_TRUE(platform::fs::WriteWholeFile(local, old));
  ASSERT_TRUE(platform::fs::SetModifiedTime(local, 946684800));  // 2000-01-01

  EXPECT_EQ(Crawl(server.Url("/start.html")), UI_FINISHED);
  // Request 0 is start.html, so index 1 is the conditional request for c.html.
  EXPECT_EQ(seen.Header(1, "If-Modified-Since"), "Sat, 01 Jan 2000 00:00:00 GMT");
  // After the 304 the old copy is left as it was, and its links are read from it, which is how
  // d.html is found and saved.
  EXPECT_EQ(ReadSaved("127.0.0.1/c.html"), old);
  EXPECT_TRUE(Saved("127.0.0.1/d.html"));
  // The confirmed file is not counted, and not asked for again.
  EXPECT_EQ(job->fetchedCount, 2);
  EXPECT_EQ(seen.Count("/c.html"), 1);
}

TEST_F(CrawlFetchTest, EmptyPageIsSavedAndCounted) {
  TestServer server;
  Requests seen;
  Serve(server, seen, "/start.html", "text/html",
        "<html><body><a href=\"empty.html\">e</a></body></html>");
  // An empty body with status 200 is a valid page and must not be treated as a failure.
  Serve(server, seen, "/empty.html", "text/html", "");
  server.Start();

  EXPECT_EQ(Crawl(server.Url("/start.html")), UI_FINISHED);
  EXPECT_TRUE(view.ErrorLines().empty());
  ASSERT_TRUE(Saved("127.0.0.1/empty.html"));
  // The saved file exists with zero bytes, and both pages are counted as fetched.
  EXPECT_EQ(GetFileSizeOf(SavePath("127.0.0.1/empty.html")), 0);
  EXPECT_EQ(job->fetchedCount, 2);
}

// The server confirms copies: one that vanished before the answer came
// cannot have its links followed and is said to be unreadable; an empty one
// is confirmed as it is.
TEST_F(CrawlFetchTest, ConfirmedCopyThatCannotBeReadIsAnError) {
  TestServer server;
  Requests seen;
  Serve(server, seen, "/start.html", "text/html",
        "<html><body><a href=\"gone.html\">g</a><a href=\"empty.html\">e</a></body></html>");
  const std::string gone = SavePath("127.0.0.1/gone.html");
  // One handler serves both paths through a regular-expression route.
  server.server().Get(R"(/(gone|empty)\.html)",
                      [&](const httplib::Request& req, httplib::Response& res) {
                        seen.Record(req);
                        // The copy is deleted inside the handler, after the crawler sent its
                        // conditional request and before it reads the 304, so the file it must
                        // read for links is gone by then.
                        if (req.path == "/gone.html") platform::fs::RemoveFile(gone);
                        res.status = 304;
                      });
  server.Start();
  job->settings.b_UpdateFile = 1;
  ASSERT_TRUE(MakeDirectories(SavePath("127.0.0.1")));
  ASSERT_TRUE(platform::fs::WriteWholeFile(gone, "<html><a href=\"d.html\">d</a></html>"));
  ASSERT_TRUE(platform::fs::WriteWholeFile(SavePath("127.0.0.1/empty.html"), ""));
  // Copies from an earlier crawl, not from this one.
  ASSERT_TRUE(platform::fs::SetModifiedTime(gone, 946684800));
  ASSERT_TRUE(platform::fs::SetModifiedTime(SavePath("127.0.0.1/empty.html"), 946684800));

  EXPECT_EQ(Crawl(server.Url("/start.html")), UI_FINISHED);
  // The error names the local save path, not the URL; the empty copy is confirmed without any
  // error even though it has no links.
  const std::vector<std::string> expected = {Sjis("読み込みエラー") + " : " + gone};
  EXPECT_EQ(view.ErrorLines(), expected);
  EXPECT_EQ(seen.Count("/gone.html"), 1);
  EXPECT_EQ(seen.Count("/empty.html"), 1);
  // d.html was linked only from the deleted copy, so it is never requested.
  EXPECT_EQ(seen.Count("/d.html"), 0);
  EXPECT_EQ(job->errorCount, 1);
  // Only start.html is fetched; neither confirmed copy counts as fetched.
  EXPECT_EQ(job->fetchedCount, 1);
}

TEST_F(CrawlFetchTest, CyclicSiteWithUpdateCheckEnds) {
  TestServer server;
  Requests seen;
  // Both pages link to both pages, so every page found leads back to pages already seen.
  const char* body = "<html><body><a href=\"a.html\">a</a><a href=\"b.html\">b</a></body></html>";
  server.server().Get(R"(/(a|b)\.html)", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Record(req);
    // Every response carries Last-Modified, so the copies saved during this crawl can be checked
    // again by date.
    res.set_header("Last-Modified", "Sat, 01 Jan 2000 00:00:00 GMT");
    // Would answer 304 to any conditional request; the counts below show that none reaches it,
    // because neither page is requested twice.
    if (req.has_header("If-Modified-Since")) {
      res.status = 304;
      return;
    }
    res.set_content(body, "text/html");
  });
  server.Start();
  job->settings.b_UpdateFile = 1;

  EXPECT_EQ(Crawl(server.Url("/a.html")), UI_FINISHED);
  // Each file once: the start page, then b.html; a.html is never asked again.
  EXPECT_EQ(seen.Count("/a.html"), 1);
  EXPECT_EQ(seen.Count("/b.html"), 1);
}

}  // namespace
}  // namespace itest
