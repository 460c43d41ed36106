// A crawl of a small site built to hold the links of today's pages: the
// server records every request, and the crawl must ask for every resource
// the pages use, once each, and for nothing else (no dotted identifier of a
// script, no copy of a page because of its anchors, nothing from comments).
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "integration/crawl_support.h"
#include "integration/test_server.h"

namespace itest {
namespace {

struct Resource {
  std::string body;
  std::string type;
};

const char kIndex[] =
    "<!DOCTYPE html>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Links</title>\n"
    "<link rel=\"stylesheet\" href=\"_static/theme.css?2022.1\">\n"
    "<link rel=\"icon\" href=\"favicon.ico\">\n"
    "<link rel=\"next\" href=\"next.html\">\n"
    "<link rel=\"preconnect\" href=\"http://127.0.0.1:1/\">\n"
    "<meta http-equiv=\"refresh\" content=\"300; url=refresh.html\">\n"
    "<meta name=\"description\" content=\"see data/notes.html\">\n"
    "<script src=\"_static/searchindex.js\"></script>\n"
    "<script src=\"js/lib.js\"></script>\n"
    "<style>@import \"inline.css\"; body { background: url('style-bg.png') }\n"
    "/* a { background: url(style-comment.png) } */</style>\n"
    "</head><body>\n"
    "<p><a href=\"#ftn.idm2035\">note</a> <a href=\"os.html#os.stat\">os.stat</a>"
    " <a href=\"os.html\">os</a> <a href='single.html#x.y'>single</a></p>\n"
    "<p><a title=\"x\" href=\"page.html?a=1&amp;b=2\">query</a>"
    " <img alt=\"see action=redirect.html\" src=\"pic.png\"></p>\n"
    "<img srcset=\"s1.png 1x, s2.png 2x\" src=\"s0.png\">\n"
    "<picture><source srcset=\"p1.webp\" type=\"image/webp\"><img src=\"p0.jpg\"></picture>\n"
    "<video poster=\"poster.jpg\"><track src=\"subs.vtt\" kind=\"captions\"></video>\n"
    "<object data=\"movie.svg\"></object><embed src=\"clip.mp4\">\n"
    "<img data-src=\"lazy.png\" data-srcset=\"lazy2.png 2x\"><img data-original=\"orig.png\">\n"
    "<svg><image href=\"svgimg.png\"/><use xlink:href=\"sprite.svg#icon\"/></svg>\n"
    "<p style=\"background:url(&quot;attr-bg.png&quot;)\">styled</p>\n"
    "<!-- <img src=\"in-comment.png\"> -->\n"
    "<a href=\"mailto:someone@example.org?subject=a.b\">mail</a>\n"
    "</body></html>\n";

// A page linked from the start page: its anchors must not make the crawl
// ask for it again.
const char kOs[] =
    "<html><head><title>os</title></head><body>"
    "<a href=\"#os.stat\">stat</a> <a href=\"index.html#top\">top</a>"
    " <a href=\"os.html#os.path.join\">join</a></body></html>\n";

const char kPlainPage[] = "<html><head><title>p</title></head><body>text</body></html>\n";

std::map<std::string, Resource> Site() {
  std::map<std::string, Resource> site = {
      {"/index.html", {kIndex, "text/html"}},
      {"/os.html", {kOs, "text/html"}},
      {"/next.html", {kPlainPage, "text/html"}},
      {"/refresh.html", {kPlainPage, "text/html"}},
      {"/single.html", {kPlainPage, "text/html"}},
      {"/page.html?a=1&b=2", {kPlainPage, "text/html"}},
      // A style sheet named with a query, its @import chain and its images.
      {"/_static/theme.css?2022.1",
       {"@import \"base.css\";\n@import url(fonts.css);\n"
        "/* .old { background: url(comment.png) } */\n"
        "h1 { background: url(h1.png) }\n",
        "text/css"}},
      {"/_static/base.css", {"body { background: url(\"../images/bg.png\") }\n", "text/css"}},
      {"/_static/fonts.css",
       {"@font-face { src: url(font.woff2) format(\"woff2\") }\n", "text/css"}},
      {"/inline.css", {"p { color: black }\n", "text/css"}},
      // A search index full of dotted names, and a library with comment
      // text: only the path-like strings count, resolved against the page.
      {"/_static/searchindex.js",
       {"Search.setIndex({\"docnames\":[\"sys.path\",\"os.stat\",\"a.b.c\"],"
        "\"objects\":{\"os.path\":[0,1]},\"html() (in module cgitb)\":[[164,\"cgitb.html\"]],"
        "\"img\":\"images/found.png\"});\n"
        "// \"commented.gif\"\n",
        "application/javascript"}},
      {"/js/lib.js",
       {"/* jQuery-like: _static/; q=0.01 */\nvar accepts = \"text/javascript\";\n"
        "var q = \"_static/; q=0.01\";\nvar button = \"img/button.gif\";\n",
        "application/javascript"}},
  };
  for (const char* image : {"/favicon.ico",      "/style-bg.png",  "/pic.png",
                            "/s0.png",           "/s1.png",        "/s2.png",
                            "/p0.jpg",           "/p1.webp",       "/poster.jpg",
                            "/subs.vtt",         "/movie.svg",     "/clip.mp4",
                            "/lazy.png",         "/lazy2.png",     "/orig.png",
                            "/svgimg.png",       "/sprite.svg",    "/attr-bg.png",
                            "/_static/h1.png",   "/images/bg.png", "/_static/font.woff2",
                            "/images/found.png", "/img/button.gif"}) {
    site[image] = {"0123456789", "application/octet-stream"};
  }
  return site;
}

class CrawlLinksTest : public CrawlFixture {};

TEST_F(CrawlLinksTest, AsksForEveryResourceOnceAndForNothingElse) {
  Watchdog watchdog;
  const std::map<std::string, Resource> site = Site();
  std::mutex lock;
  std::vector<std::string> requests;
  std::map<std::string, std::string> referers;
  TestServer server;
  server.server().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> guard(lock);
      requests.push_back(req.target);
      referers[req.target] = req.get_header_value("Referer");
    }
    const auto found = site.find(req.target);
    if (found == site.end()) {
      res.status = 404;
      return;
    }
    res.set_content(found->second.body, found->second.type.c_str());
  });
  server.Start();

  job->settings.b_query_src = 1;
  job->settings.b_query_href = 1;
  Crawl(server.Url("/index.html"));

  std::lock_guard<std::mutex> guard(lock);
  std::multiset<std::string> asked(requests.begin(), requests.end());
  std::multiset<std::string> expected;
  for (const auto& [path, resource] : site) expected.insert(path);
  EXPECT_EQ(asked, expected);

  // A script's strings are requested as the page that runs it asks for them.
  EXPECT_EQ(referers["/img/button.gif"], server.Url("/index.html"));
  EXPECT_EQ(referers["/images/found.png"], server.Url("/index.html"));
  // A style sheet's links come from the style sheet.
  EXPECT_EQ(referers["/_static/base.css"], server.Url("/_static/theme.css?2022.1"));
}

}  // namespace
}  // namespace itest
