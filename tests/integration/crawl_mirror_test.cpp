// A whole mirror of a small site spread over two servers, checked the way a
// user would: every saved page's links that point into the mirror name a
// file that exists, so the copy browses offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "integration/crawl_support.h"
#include "integration/test_server.h"

namespace itest {
namespace {

// Each doc page links to all 20 pages, so the final check needs more than 20 × 20 = 400 local
// links in the mirror.
constexpr int kPages = 20;

std::string PageHtml(int n, const std::string& selfRoot) {
  std::ostringstream html;
  html << "<html><head><title>Page " << n << "</title>"
       << "<link rel=\"stylesheet\" href=\"../css/site.css\"></head><body>\n"
       << "<div class=\"nav\"><a href=\"../index.html\">home</a>\n";
  // The link form cycles with i % 3: i = 0 gives "p0.html", i = 1 gives "/docs/p1.html", i = 2
  // gives selfRoot + "/docs/p2.html"; all three name the same kind of file.
  for (int i = 0; i < kPages; ++i) {
    // Relative, root-relative and absolute links, as real menus mix them.
    switch (i % 3) {
      case 0:
        html << "<a href=\"p" << i << ".html\">" << i << "</a>\n";
        break;
      case 1:
        html << "<a href=\"/docs/p" << i << ".html\">" << i << "</a>\n";
        break;
      default:
        html << "<a href=\"" << selfRoot << "/docs/p" << i << ".html\">" << i << "</a>\n";
    }
  }
  // Twenty pages share five images: page 7 uses pic2.png, so the mirror holds pic0 to pic4 only.
  html << "</div><img src=\"../img/pic" << n % 5 << ".png\" alt=\"\">\n"
       << "<div style=\"background: url(../img/bg.png)\">text</div>\n"
       << "<script src=\"../js/app.js\"></script>\n"
       << "</body></html>\n";
  return html.str();
}

class MirrorSite {
 public:
  MirrorSite() : m_a("127.0.0.1"), m_b("127.0.0.2") {
    // m_b.Url is read when the request arrives, after both servers have started, so the partner
    // links carry m_b's real port.
    m_a.server().Get("/index.html", [this](const httplib::Request&, httplib::Response& res) {
      std::ostringstream html;
      html << "<html><head><title>Top</title><link rel=\"stylesheet\" href=\"css/site.css\">"
           << "</head><body><img src=\"img/logo.png\">\n";
      for (int i = 0; i < kPages; ++i)
        html << "<a href=\"docs/p" << i << ".html\">" << i << "</a>\n";
      html << "<a href=\"" << m_b.Url("/ext/page.html") << "\">partner</a>\n"
           << "<img src=\"" << m_b.Url("/pics/b.png") << "\">\n"
           << "</body></html>\n";
      res.set_content(html.str(), "text/html");
    });
    // Any number matches the route; numbers of 20 and above get a 404.
    m_a.server().Get(R"(/docs/p(\d+)\.html)", [this](const httplib::Request& req,
                                                     httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n >= kPages) {
        res.status = 404;
        return;
      }
      res.set_content(PageHtml(n, "http://127.0.0.1:" + std::to_string(m_a.port())), "text/html");
    });
    m_a.server().Get("/css/site.css", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("body { background: url(../img/bg.png) }\n@import url(print.css);\n",
                      "text/css");
    });
    m_a.server().Get("/css/print.css", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("p { color: black }\n", "text/css");
    });
    m_a.server().Get("/js/app.js", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("var version = 1;\n", "application/javascript");
    });
    // \w+ covers logo, bg and pic0 to pic4; each image body names its file, e.g. "PNG:pic3".
    m_a.server().Get(R"(/img/(\w+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("PNG:" + std::string(req.matches[1]), "image/png");
    });
    // The root-relative "/pics/b.png" resolves against m_b, so it must reuse the copy of the image
    // that the index links by its absolute URL.
    m_b.server().Get("/ext/page.html", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><head><title>Partner</title></head><body><a href=\"other.html\">o</a>"
          "<a href=\"" +
              m_a.Url("/index.html") +
              "\">back</a>"
              "<img src=\"/pics/b.png\"></body></html>",
          "text/html");
    });
    m_b.server().Get("/ext/other.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>other</body></html>", "text/html");
    });
    m_b.server().Get("/pics/b.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("PNG:b", "image/png");
    });
    // All routes are registered before either server starts.
    m_a.Start();
    m_b.Start();
  }

  std::string StartUrl() const { return m_a.Url("/index.html"); }

 private:
  TestServer m_a;
  TestServer m_b;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using CrawlMirrorTest = CrawlFixture;

TEST_F(CrawlMirrorTest, MirrorOfTwoServersBrowsesOffline) {
  Watchdog watchdog(std::chrono::seconds(120));
  MirrorSite site;
  job->settings.b_else_href = 1;  // follow the partner site too

  EXPECT_EQ(Crawl(site.StartUrl()), UI_FINISHED);
  // The streamed front() is evaluated only when the assertion fails, so it never runs on an empty
  // list.
  EXPECT_TRUE(view.ErrorLines().empty()) << view.ErrorLines().front();

  const std::filesystem::path root = dir.path() + "/save";
  // Nine fixed files plus 20 doc pages and 5 images make 34 expected files.
  std::set<std::string> expected = {
      "127.0.0.1/index.html",    "127.0.0.1/css/site.css",   "127.0.0.1/css/print.css",
      "127.0.0.1/js/app.js",     "127.0.0.1/img/logo.png",   "127.0.0.1/img/bg.png",
      "127.0.0.2/ext/page.html", "127.0.0.2/ext/other.html", "127.0.0.2/pics/b.png"};
  for (int i = 0; i < kPages; ++i)
    expected.insert("127.0.0.1/docs/p" + std::to_string(i) + ".html");
  for (int i = 0; i < 5; ++i) expected.insert("127.0.0.1/img/pic" + std::to_string(i) + ".png");
  for (const std::string& file : expected) EXPECT_TRUE(Saved(file)) << file;
  // The count matches 34 only if each file was fetched once, even though the menus spell every doc
  // page three ways.
  EXPECT_EQ(job->fetchedCount, static_cast<int>(expected.size()));

  // Every link value of every saved page or style sheet that does not leave
  // the mirror must name a file that exists.
  const std::regex attribute(R"re((?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
  // Captures only unquoted url() arguments, which is the form every style here uses.
  const std::regex cssUrl(R"re(url\(\s*([^)\s]+)\s*\))re", std::regex::icase);
  int localLinks = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".html" && ext != ".css") continue;
    const std::string text = ReadFile(entry.path());
    for (const std::regex* pattern : {&attribute, &cssUrl}) {
      for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
        std::string link = (*it)[1];
        // Prefix test: absolute http links leave the mirror, and empty or fragment-only values
        // name no file.
        if (link.rfind("http:", 0) == 0 || link.empty() || link[0] == '#') continue;
        // When there is no '#', find returns npos and substr keeps the whole link.
        link = link.substr(0, link.find('#'));
        // Resolved against the saving page's own directory, as a browser opening the file offline
        // would.
        const std::filesystem::path target = entry.path().parent_path() / link;
        ++localLinks;
        EXPECT_TRUE(std::filesystem::is_regular_file(target))
            << entry.path().string() << " links to " << link;
      }
    }
  }
  // The 20 doc pages alone carry 25 matches each (24 href/src values plus one url()), so passing
  // this bound needs most menu links counted as local.
  EXPECT_GT(localLinks, kPages * kPages);
}

}  // namespace
}  // namespace itest
