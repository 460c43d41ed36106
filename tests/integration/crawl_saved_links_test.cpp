// Where the links of a saved copy point when the crawl's own start decides
// what is saved: links above the start directory that the crawl never
// fetches, and links to a start URL that has no extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "integration/crawl_support.h"
#include "integration/test_server.h"

namespace itest {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The href and src values of every saved page under `root`, by page.
std::vector<std::pair<std::filesystem::path, std::string>> SavedLinks(
    const std::filesystem::path& root) {
  const std::regex attribute(R"re((?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
  std::vector<std::pair<std::filesystem::path, std::string>> links;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".html") continue;
    const std::string text = ReadFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
      links.emplace_back(entry.path(), (*it)[1]);
    }
  }
  return links;
}

// A server that serves `pages` (path to body; "$ROOT" in a body stands
// for "http://host:port", a body starting "PNG" is an image) and records
// every path it is asked for.
class RecordingSite {
 public:
  explicit RecordingSite(const std::vector<std::pair<std::string, std::string>>& pages) {
    for (const auto& [path, body] : pages) {
      m_server.server().Get(path, [this, body](const httplib::Request&, httplib::Response& res) {
        std::string text = body;
        for (size_t at = text.find("$ROOT"); at != std::string::npos; at = text.find("$ROOT")) {
          text.replace(at, 5, Root());
        }
        res.set_content(text, text.starts_with("PNG") ? "image/png" : "text/html");
      });
    }
    m_server.server().set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_requested.push_back(req.path);
    });
    m_server.Start();
  }

  std::string Url(const std::string& path) const { return m_server.Url(path); }
  std::string Root() const { return m_server.Url(""); }

  std::vector<std::string> Requested() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requested;
  }

 private:
  TestServer m_server;
  std::mutex m_lock;
  std::vector<std::string> m_requested;
};

using CrawlSavedLinksTest = CrawlFixture;

// A manual in a versioned directory links up to pages of the directory
// above, which the crawl never fetches while the up-directory switch for
// pages is off. Those links must still work from the copy: they point at
// the site. The logo above the start directory is fetched (the switch for
// embedded files is on), so its link names the saved file.
TEST_F(CrawlSavedLinksTest, LinksAboveTheStartDirectoryPointAtTheSite) {
  Watchdog watchdog(std::chrono::seconds(60));
  const std::string menu =
      "<a href=\"../license.html\">license</a><a href=\"../bugs.html#report\">bugs</a>"
      "<a href=\"/docs/about.html\">about</a><img src=\"../../static/logo.png\">";
  RecordingSite site({
      {"/docs/3.11/index.html",
       "<html><body>" + menu + "<a href=\"lib/os.html\">os</a></body></html>"},
      {"/docs/3.11/lib/os.html",
       "<html><body><a href=\"../index.html\">top</a><a href=\"../../license.html\">license</a>"
       "</body></html>"},
      {"/docs/license.html", "<html><body>license</body></html>"},
      {"/docs/bugs.html", "<html><body>bugs</body></html>"},
      {"/docs/about.html", "<html><body>about</body></html>"},
      {"/static/logo.png", "PNG"},
  });
  job->settings.b_updir_href = 0;
  job->settings.b_updir_src = 1;

  EXPECT_EQ(Crawl(site.Url("/docs/3.11/index.html")), UI_FINISHED);

  const std::set<std::string> requested = [&] {
    const std::vector<std::string> list = site.Requested();
    return std::set<std::string>(list.begin(), list.end());
  }();
  EXPECT_EQ(requested, (std::set<std::string>{"/docs/3.11/index.html", "/docs/3.11/lib/os.html",
                                              "/static/logo.png"}));

  const std::string host = "127.0.0.1/";
  EXPECT_EQ(ReadSaved(host + "docs/3.11/index.html"),
            "<html><body><a href=\"" + site.Url("/docs/license.html") + "\">license</a>" +
                "<a href=\"" + site.Url("/docs/bugs.html") + "#report\">bugs</a>" + "<a href=\"" +
                site.Url("/docs/about.html") + "\">about</a>" +
                "<img src=\"../../static/logo.png\"><a href=\"lib/os.html\">os</a></body></html>");
  EXPECT_EQ(ReadSaved(host + "docs/3.11/lib/os.html"),
            "<html><body><a href=\"../index.html\">top</a><a href=\"" +
                site.Url("/docs/license.html") + "\">license</a></body></html>");

  // Every link of the copy either names a saved file or points at the site.
  const std::filesystem::path root = SavePath("127.0.0.1");
  int local = 0;
  for (const auto& [page, link] : SavedLinks(root)) {
    if (link.starts_with(site.Root())) continue;
    ++local;
    const std::string path = link.substr(0, link.find('#'));
    EXPECT_TRUE(std::filesystem::is_regular_file(page.parent_path() / path))
        << page.string() << " links to " << link;
  }
  EXPECT_EQ(local, 3);
}

// A start URL without an extension is saved as a directory with the
// default page in it. Links back to it from the pages it leads to name
// that file, in every spelling, and the page is not fetched a second time
// under another name.
TEST_F(CrawlSavedLinksTest, LinksToAnExtensionLessStartUrlNameItsSavedFile) {
  Watchdog watchdog(std::chrono::seconds(60));
  RecordingSite site({
      {"/guide",
       "<html><body><a href=\"intro.html\">intro</a>"
       "<a href=\"guide\">self</a></body></html>"},
      {"/intro.html",
       "<html><body><a href=\"guide\">up</a><a href=\"/guide#top\">top</a>"
       "<a href=\"$ROOT/guide\">again</a></body></html>"},
  });

  EXPECT_EQ(Crawl(site.Url("/guide")), UI_FINISHED);

  EXPECT_EQ(site.Requested(), (std::vector<std::string>{"/guide", "/intro.html"}));
  EXPECT_TRUE(Saved("127.0.0.1/guide/index.html"));
  EXPECT_FALSE(Saved("127.0.0.1/guide.html"));
  EXPECT_EQ(ReadSaved("127.0.0.1/guide/index.html"),
            "<html><body><a href=\"../intro.html\">intro</a>"
            "<a href=\"index.html\">self</a></body></html>");

  const std::filesystem::path root = SavePath("127.0.0.1");
  const std::filesystem::path start = root / "guide/index.html";
  int toStart = 0;
  for (const auto& [from, link] : SavedLinks(root)) {
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(from.parent_path() / link.substr(0, link.find('#')));
    EXPECT_TRUE(std::filesystem::is_regular_file(target)) << from.string() << " links to " << link;
    if (target == start) ++toStart;
  }
  EXPECT_EQ(toStart, 4);  // three from the intro, one from the start page itself
}

}  // namespace
}  // namespace itest
