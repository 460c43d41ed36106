// A mirrored copy opened in a real browser: a small site built of the link
// forms that trip a mirror (query names, extension-less images, directory
// links with fragments, escaped names, UTF-8 names, root-relative scripts and
// style sheet images, frames, srcset, @import chains, absolute links with the
// server's five-digit port) is crawled by the real engine, and every saved
// page is then loaded from disk in headless Chromium with the network off.
// No image, style sheet, script or frame may fail to load.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "integration/crawl_support.h"
#include "integration/test_server.h"

namespace itest {
namespace {

// Runs `command` and returns its standard output; `status` gets its exit
// status.
std::string RunCommand(const std::string& command, int& status) {
  // Runs the text through the shell with popen and reads its standard output to end of file, 4096
  // bytes at a time. Standard error is caught only when the command redirects it, as the browser
  // run does with 2>&1. A popen failure gives an empty string and status -1, and so does a command
  // ended by a signal, since pclose's wait status is decoded only when WIFEXITED holds.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Serves the test site: the constructor registers every route and then starts the server, so a
// crawl can begin as soon as the object exists.
class BrowserSite {
 public:
  BrowserSite() {
    httplib::Server& s = m_server.server();
    // Registers an HTML route whose body function runs on each request, so a page can be built
    // from the running server's URL. s is the server held in m_server and lives as long as the
    // site.
    const auto page = [&s](const std::string& path, std::function<std::string()> body) {
      s.Get(path, [body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body(), "text/html; charset=utf-8");
      });
    };
    const auto file = [&s](const std::string& path, std::string body, std::string type) {
      s.Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, type);
      });
    };
    // Captures this, so the site must outlive any request. The absolute image link is made with
    // m_server.Url when the page is served, which gives the crawler a full URL with the server's
    // own host and port.
    page("/index.html", [this] {
      return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Top</title>"
             "<link rel=\"stylesheet\" href=\"css/site.css?v=2\">"
             "<script src=\"/js/app.js\"></script></head><body>"
             "<img src=\"/photo\" alt=\"\">"
             "<img src=\"img/a.png\" srcset=\"img/a.png 1x, img/a2.png 2x\" alt=\"\">"
             "<img src='img/quoted.png' alt=''>"
             "<img src=\"img/caf%C3%A9.png\" alt=\"\">"
             "<img src=\"img/"
             "\xe6\x97\xa5\xe6\x9c\xac"
             ".png\" alt=\"\">"
             "<img src=\"img/sp%20ace.png\" alt=\"\">"
             "<img src=\"" +
             m_server.Url("/img/abs.png") +
             "\" alt=\"\">"
             "<iframe src=\"frame/\"></iframe>"
             "<iframe src=\"list.cgi?page=2\"></iframe>"
             "<a href='dir/'>dir</a> <a href=\"dir/#sec.1\">section</a>"
             "<a href=\"page?x=1\">query</a> <a href=\"#top\">top</a>"
             "<a href=\"mailto:a@b.example?subject=hi\">mail</a>"
             "<div style=\"background: url(/img/bg.png)\">text</div>"
             "</body></html>";
    });
    page("/frame/", [] {
      return "<html><head><link rel=stylesheet href=\"../css/frame.css\"></head>"
             "<body><img src=\"../img/f.png\"><img src=\"/img/root.png\"></body></html>";
    });
    page("/list.cgi", [] {
      return "<html><body><img src=\"img/a.png\"><script src=\"js/list.js\"></script>"
             "</body></html>";
    });
    page("/dir/", [] {
      return "<html><body><h1 id=\"sec.1\">dir</h1><img src=\"../img/a.png\">"
             "<a href=\"../index.html#top\">up</a></body></html>";
    });
    page("/page", [] {
      return "<html><body><img src=\"/img/q.png\"><script src=\"/js/app.js\"></script>"
             "</body></html>";
    });
    file("/css/site.css", "@import url(\"base.css?x=1\");\nbody { background: url(/img/bg.png) }\n",
         "text/css");
    file("/css/base.css", "h1 { background: url(../img/h1.png) }\n@import 'more.css';\n",
         "text/css");
    file("/css/more.css", "p { background-image: url('/img/more.png') }\n", "text/css");
    file("/css/frame.css", "body { background: url(../img/fbg.png) }\n", "text/css");
    file("/js/app.js", "var app = 1;\n", "application/javascript");
    file("/js/list.js", "var list = 1;\n", "application/javascript");
    // The length is given explicitly because the image bytes contain zero bytes, which would cut
    // short a string built from a plain C string.
    const std::string png(
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\r"
        "IDATx\x9c"
        "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84\0\0\0\0IEND\xae"
        "B`\x82",
        67);
    // Every image that the pages, frames and style sheets refer to gets the same PNG. Escaped
    // references such as sp%20ace.png are registered under their unescaped names, because the
    // server matches the decoded path.
    for (const char* name :
         {"/photo", "/img/a.png", "/img/a2.png", "/img/quoted.png", "/img/caf\xc3\xa9.png",
          "/img/\xe6\x97\xa5\xe6\x9c\xac.png", "/img/sp ace.png", "/img/abs.png", "/img/bg.png",
          "/img/f.png", "/img/root.png", "/img/q.png", "/img/h1.png", "/img/more.png",
          "/img/fbg.png"}) {
      file(name, png, "image/png");
    }
    // Started only after every route exists, so no request meets a path that is not yet
    // registered.
    m_server.Start();
  }

  std::string StartUrl() const { return m_server.Url("/index.html"); }

 private:
  TestServer m_server;
};

using BrowserCopyTest = CrawlFixture;

TEST_F(BrowserCopyTest, EverySavedPageLoadsWithoutAFailedRequest) {
  int status = 0;
  const std::string script = std::string(DAVERIV_TEST_SOURCE_DIR) + "/browser_check.py";
  // Checked through the shell. A missing browser skips the test rather than failing it.
  RunCommand("command -v chromium >/dev/null 2>&1", status);
  if (status != 0) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh adds it)";

  Watchdog watchdog(std::chrono::seconds(240));
  BrowserSite site;
  job->settings.b_query_src = 1;  // query-named frames and style sheets are saved
  job->settings.b_query_href = 1;
  // The crawl must end normally; otherwise pages would be missing for the browser check.
  EXPECT_EQ(Crawl(site.StartUrl()), UI_FINISHED);

  std::vector<std::string> pages;
  std::string saved;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path() + "/save")) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    // Paths begin with dir.path() and then "/save/", so skipping dir.path().size() + 6 characters
    // leaves the path relative to the save directory: ".../save/host/index.html" becomes
    // "host/index.html".
    saved += path.substr(dir.path().size() + 6) + "\n";
    const std::string head = ReadSaved(path.substr(dir.path().size() + 6)).substr(0, 200);
    // Only the first 200 bytes are examined. A saved file counts as a page when they hold "<html"
    // or "<!DOCTYPE", which keeps images, style sheets and scripts out of the browser check.
    if (head.find("<html") != std::string::npos || head.find("<!DOCTYPE") != std::string::npos) {
      pages.push_back(path);
    }
  }
  // The site serves five HTML routes (the index, frame/, list.cgi, dir/ and page), so fewer pages
  // means the crawl skipped some. The list of saved files shows which.
  ASSERT_GE(pages.size(), 5u) << saved;

  // Each path is wrapped in single quotes, so a name with spaces or UTF-8 reaches the script as a
  // single argument.
  std::string command = "python3 '" + script + "'";
  for (const std::string& page : pages) command += " '" + page + "'";
  const std::string report = RunCommand(command + " 2>&1", status);
  // Exit status 77 from the script skips the test, with its output as the reason.
  if (status == 77) GTEST_SKIP() << report;
  EXPECT_EQ(status, 0) << report;
  // The script must print nothing; any output counts as a failure and is shown next to the list of
  // saved files.
  EXPECT_EQ(report, "") << saved;
  // The crawl itself must have reported no errors. The message is evaluated only when the check
  // fails, and it shows the first error.
  EXPECT_TRUE(view.ErrorLines().empty()) << view.ErrorLines().front();
}

}  // namespace
}  // namespace itest
