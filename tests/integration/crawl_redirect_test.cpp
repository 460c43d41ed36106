// Redirects against real servers: a found link's target followed in place
// only where the target itself may be fetched, and a start URL's chain
// followed to its end, with loops and endless chains recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "integration/crawl_support.h"
#include "integration/test_server.h"
#include "support/text_files.h"

namespace itest {
namespace {

using CrawlRedirectTest = CrawlFixture;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(CrawlRedirectTest, AFollowedTargetPassesTheRulesOfAQueuedLink) {
  Watchdog watchdog(std::chrono::seconds(60));
  TestServer other;
  std::atomic<int> otherRequests{0};
  other.server().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++otherRequests;
    res.set_content("<html>other</html>", "text/html");
  });
  other.Start();
  TestServer server;
  const std::string elsewhere = other.Url("/x.html");
  server.server().Get("/start.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        "<html><body><a href=\"go.html\">g</a><a href=\"ban.html\">b</a>"
        "<a href=\"meta.html\">m</a><a href=\"ok.html\">o</a></body></html>",
        "text/html");
  });
  server.server().Get("/go.html", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(elsewhere, 302);
  });
  server.server().Get("/ban.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/script.cgi", 302);
  });
  server.server().Get("/meta.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/robots.html", 301);
  });
  server.server().Get("/ok.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/real.html", 301);
  });
  std::atomic<int> scriptRequests{0};
  server.server().Get("/script.cgi", [&](const httplib::Request&, httplib::Response& res) {
    ++scriptRequests;
    res.set_content("<html>script</html>", "text/html");
  });
  server.server().Get("/robots.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        "<html><head><meta name=\"robots\" content=\"noindex\"></head><body>r</body></html>",
        "text/html");
  });
  server.server().Get("/real.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>real</html>", "text/html");
  });
  server.Start();
  Settings& s = job->settings;
  s.b_GetRedirect = 1;
  s.b_else_href = 0;
  s.b_else_src = 0;
  s.b_IgnoreURL = 1;
  s.l_BanList = {"*.cgi"};
  s.b_ShowIgnore = 1;

  EXPECT_EQ(Crawl(server.Url("/start.html")), UI_FINISHED);
  EXPECT_EQ(otherRequests, 0);
  EXPECT_EQ(scriptRequests, 0);
  EXPECT_EQ(ReadSaved("127.0.0.1/ok.html"), "<html>real</html>");
  for (const char* name : {"go.html", "ban.html", "meta.html", "script.cgi"}) {
    EXPECT_FALSE(Saved(std::string("127.0.0.1/") + name)) << name;
  }
  // The refused targets are on the excluded tab, not error records.
  const std::vector<std::string> excluded = view.ExcludedLines();
  EXPECT_TRUE(Has(excluded, elsewhere));
  EXPECT_TRUE(Has(excluded, "/script.cgi") || Has(excluded, server.Url("/script.cgi")));
  // The robots tag of a followed target refuses it as it refuses any page
  // (recorded under the name it would have been saved as).
  EXPECT_EQ(view.ErrorLines(), std::vector<std::string>{Sjis("巡回が拒否されました") + " : " +
                                                        server.Url("/meta.html")});
}

TEST_F(CrawlRedirectTest, StartUrlChainsAreFollowedToTheirEnd) {
  Watchdog watchdog(std::chrono::seconds(60));
  TestServer server;
  std::atomic<int> loopRequests{0};
  server.server().Get("/loop/a.html", [&](const httplib::Request&, httplib::Response& res) {
    ++loopRequests;
    res.set_redirect("/loop/b.html", 302);
  });
  server.server().Get("/loop/b.html", [&](const httplib::Request&, httplib::Response& res) {
    ++loopRequests;
    res.set_redirect("/loop/a.html", 307);
  });
  // /chain/N.html redirects to N+1 up to /chain/20.html; /ten/N.html to
  // N+1 up to /ten/10.html, ten redirects in all.
  for (const char* dir : {"chain", "ten"}) {
    const int last = std::string(dir) == "chain" ? 20 : 10;
    server.server().Get(
        "/" + std::string(dir) + R"(/(\d+)\.html)",
        [dir = std::string(dir), last](const httplib::Request& req, httplib::Response& res) {
          const int n = std::stoi(req.matches[1]);
          if (n >= last) {
            res.set_content("<html>" + dir + "</html>", "text/html");
          } else {
            res.set_redirect("/" + dir + "/" + std::to_string(n + 1) + ".html", n % 2 ? 308 : 301);
          }
        });
  }
  // https to http of the same host, and a target of another scheme.
  server.server().Get("/ftp.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://files.example/x.zip", 302);
  });
  server.Start();

  Crawl(server.Url("/loop/a.html") + "\r\n" + server.Url("/chain/0.html") + "\r\n" +
        server.Url("/ten/0.html") + "\r\n" + server.Url("/ftp.html"));
  const std::vector<std::string> expected = {
      "Redirect Loop : " + server.Url("/loop/a.html") + " -> " + server.Url("/loop/a.html"),
      "Too Many Redirects : " + server.Url("/chain/0.html") + " -> " + server.Url("/chain/11.html"),
      "302 Found : " + server.Url("/ftp.html") + " -> ftp://files.example/x.zip",
  };
  EXPECT_EQ(view.ErrorLines(), expected);
  EXPECT_EQ(loopRequests, 2);  // never round the loop again
  EXPECT_FALSE(Saved("127.0.0.1/chain/20.html"));
  EXPECT_EQ(ReadSaved("127.0.0.1/ten/10.html"), "<html>ten</html>");
  EXPECT_FALSE(Saved("127.0.0.1/ten/0.html"));
}

}  // namespace
}  // namespace itest
