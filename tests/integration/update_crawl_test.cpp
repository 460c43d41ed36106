// Update crawls against a server that compares If-Modified-Since exactly with
// its Last-Modified (as nginx does by default): an unchanged site costs one
// conditional request per file and no body, a changed file is fetched again,
// and the check still works for a queue resumed from a URL list file.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/url_list_io.h"
#include "integration/crawl_support.h"
#include "integration/test_server.h"
#include "platform/http_date.h"

namespace itest {
namespace {

// A small site whose files carry Last-Modified times on odd seconds.
class DatedSite {
 public:
  struct Answer {
    std::string path;
    bool conditional;
    int status;
  };

  explicit DatedSite(TestServer& server) {
    Put("/index.html", "text/html",
        "<html><body><a href=\"a.html\">a</a><a href=\"b.html\">b</a>"
        "<img src=\"pic.png\"></body></html>",
        946684801);
    Put("/a.html", "text/html", "<html><body><a href=\"c.html\">c</a></body></html>", 946684803);
    Put("/b.html", "text/html", "<html><body>b</body></html>", 946684805);
    Put("/c.html", "text/html", "<html><body>c</body></html>", 946684807);
    Put("/pic.png", "image/png", std::string("\x89PNG\r\n\x1a\n", 8) + "pixels", 946684809);
    server.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(m_mutex);
      const auto file = m_files.find(req.path);
      if (file == m_files.end()) {
        res.status = 404;
        return;
      }
      const std::string modified = platform::FormatHttpDate(file->second.modified);
      res.set_header("Last-Modified", modified);
      const bool conditional = req.has_header("If-Modified-Since");
      if (conditional && req.get_header_value("If-Modified-Since") == modified) {
        res.status = 304;
      } else {
        res.status = 200;
        res.set_content(file->second.body, file->second.type.c_str());
      }
      m_answers.push_back(Answer{req.path, conditional, res.status});
    });
  }

  void Put(const std::string& path, const std::string& type, const std::string& body,
           int64_t modified) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files[path] = File{type, body, modified};
  }

  // The answers given since the last call.
  std::vector<Answer> TakeAnswers() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Answer> answers;
    answers.swap(m_answers);
    return answers;
  }

 private:
  struct File {
    std::string type;
    std::string body;
    int64_t modified;
  };
  std::mutex m_mutex;
  std::map<std::string, File> m_files;
  std::vector<Answer> m_answers;
};

// "path status" for every answer, with "(if)" for a conditional request.
std::map<std::string, std::string> Summary(const std::vector<DatedSite::Answer>& answers) {
  std::map<std::string, std::string> summary;
  for (const DatedSite::Answer& a : answers) {
    std::string& line = summary[a.path];
    if (!line.empty()) line += ", ";
    line += (a.conditional ? "(if) " : "") + std::to_string(a.status);
  }
  return summary;
}

using UpdateCrawlTest = CrawlFixture;

TEST_F(UpdateCrawlTest, UnchangedSiteIsOnlyConfirmedAndAChangedFileFetchedAgain) {
  TestServer server;
  DatedSite site(server);
  server.Start();
  job->settings.b_UpdateFile = 1;
  const std::string start = server.Url("/index.html");

  ASSERT_EQ(Crawl(start), UI_FINISHED);
  EXPECT_EQ(job->fetchedCount, 5);
  site.TakeAnswers();

  // Nothing changed: the start page is fetched whole, every other file is
  // asked for once and confirmed.
  EXPECT_EQ(Crawl(start), UI_FINISHED);
  EXPECT_EQ(Summary(site.TakeAnswers()), (std::map<std::string, std::string>{
                                             {"/index.html", "200"},
                                             {"/a.html", "(if) 304"},
                                             {"/b.html", "(if) 304"},
                                             {"/c.html", "(if) 304"},
                                             {"/pic.png", "(if) 304"},
                                         }));
  EXPECT_EQ(job->fetchedCount, 1);

  site.Put("/c.html", "text/html", "<html><body>c, changed</body></html>", 946771213);
  EXPECT_EQ(Crawl(start), UI_FINISHED);
  EXPECT_EQ(Summary(site.TakeAnswers()), (std::map<std::string, std::string>{
                                             {"/index.html", "200"},
                                             {"/a.html", "(if) 304"},
                                             {"/b.html", "(if) 304"},
                                             {"/c.html", "(if) 200"},
                                             {"/pic.png", "(if) 304"},
                                         }));
  EXPECT_EQ(ReadSaved("127.0.0.1/c.html"), "<html><body>c, changed</body></html>");
  int64_t written = 0;
  ASSERT_TRUE(platform::fs::GetModifiedTime(SavePath("127.0.0.1/c.html"), written));
  EXPECT_EQ(written, 946771213);  // the server's second, odd as it is
}

TEST_F(UpdateCrawlTest, ResumedListKeepsCheckingFilesSavedBeforeIt) {
  TestServer server;
  DatedSite site(server);
  server.Start();
  job->settings.b_UpdateFile = 1;
  ASSERT_EQ(Crawl(server.Url("/index.html")), UI_FINISHED);
  site.TakeAnswers();
  site.Put("/b.html", "text/html", "<html><body>b, changed</body></html>", 946771215);

  // A list saved by another run of the program, holding links still to visit.
  const std::string list = dir.path() + "/rest.lst";
  {
    CrawlJob saver(platform::SystemClock());
    saver.saveDir = job->saveDir;
    saver.baseUrl = job->baseUrl;
    saver.startDir = job->startDir;
    saver.startDirSlashes = job->startDirSlashes;
    const std::string referrer = server.Url("/index.html");
    for (const char* path : {"/pic.png", "/b.html", "/a.html"}) {
      saver.Push(false, UrlEntry{server.Url(path), KIND_LINK, referrer, 0});
    }
    ASSERT_TRUE(SaveUrlList(saver, server.Url("/index.html"), list));
  }

  // The program starts afresh: a new job whose crawl never started.
  RecordingCrawlView resumedView;
  CrawlJob resumed(platform::SystemClock());
  resumed.settings = job->settings;
  CrawlController resumer(resumed, resumedView, platform::SystemClock(),
                          [] { return std::string(); });
  resumer.SetSleepForTesting([](int) {});
  ASSERT_TRUE(OpenUrlList(resumed, list));
  const int64_t before = platform::SystemClock().NowSeconds();
  resumer.ResumeCommand();
  resumer.WaitForWorker();

  EXPECT_EQ(resumer.lastResult(), UI_FINISHED);
  EXPECT_GE(resumed.crawlStartTime, before);
  // Files saved before the resume are checked, each once; the changed one
  // is fetched again, and a.html's links are followed after its 304.
  EXPECT_EQ(Summary(site.TakeAnswers()), (std::map<std::string, std::string>{
                                             {"/a.html", "(if) 304"},
                                             {"/b.html", "(if) 200"},
                                             {"/c.html", "(if) 304"},
                                             {"/pic.png", "(if) 304"},
                                         }));
  EXPECT_EQ(resumed.fetchedCount, 1);
  EXPECT_EQ(ReadSaved("127.0.0.1/b.html"), "<html><body>b, changed</body></html>");
}

}  // namespace
}  // namespace itest
