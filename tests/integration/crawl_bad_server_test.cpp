// Servers that misbehave: each URL gets its record, nothing cut short is
// kept under a file's name, and the crawl goes on to the next one.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "integration/crawl_support.h"
#include "integration/test_server.h"
#include "platform/charset.h"
#include "support/text_files.h"

namespace itest {
namespace {

// Closes the connection with a reset instead of an orderly end.
void ResetOnClose(int fd) {
  linger hard{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

void Misbehave(int fd, RawServer& self) {
  std::string head;
  if (!self.ReadRequestHead(fd, head)) return;
  const std::string target = RequestTarget(head);
  if (target == "/cut.html") {
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000\r\n\r\n"
                 "<html>cut");
  } else if (target == "/cut.png") {
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1000\r\n\r\n"
                 "PNG half");
  } else if (target == "/reset.html") {
    self.SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000\r\n\r\n" +
                         std::string(100, 'r'));
    ResetOnClose(fd);
  } else if (target == "/chunked.html") {
    // One chunk, then the connection ends without the last chunk.
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n"
                 "\r\n10\r\n<html>chunked..\r\n");
  } else if (target == "/bogus.html") {
    // A chunk size that is no number, before the first body byte.
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n"
                 "\r\nzz\r\n<html>bogus</html>\r\n0\r\n\r\n");
  } else if (target == "/badstatus.html") {
    self.SendAll(fd, "HTTP/1.1 2x0 Fine\r\nContent-Length: 2\r\n\r\nok");
  } else if (target == "/headers.html") {
    self.SendAll(fd, "HTTP/1.1 200 OK\r\n");
    const std::string line = "X-Filler: " + std::string(1000, 'x') + "\r\n";
    while (self.SendAll(fd, line)) {
    }
  } else if (target == "/absurd.png") {
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                 "Content-Length: 99999999999999\r\n\r\nPNG");
  } else if (target == "/endless.png") {
    self.SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
    const std::string block(8192, 'p');
    while (self.SendAll(fd, block)) {
    }
  } else {
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 14\r\n"
                 "Connection: close\r\n\r\n<html>ok</html>");
  }
}

// An error line without the detail after " -> " (the transfer library's own
// wording of a failure).
std::string WithoutDetail(const std::string& line) { return line.substr(0, line.find(" -> ")); }

using CrawlBadServerTest = CrawlFixture;

TEST_F(CrawlBadServerTest, EachFaultIsRecordedAndTheCrawlGoesOn) {
  Watchdog watchdog(std::chrono::seconds(60));
  RawServer server(Misbehave);
  job->settings.n_UpperSize = 100000;
  const std::string oldCopy = "the good old copy";
  for (const char* name : {"cut.html", "cut.png", "endless.png"}) {
    ASSERT_TRUE(MakeDirectories(SavePath("127.0.0.1")));
    ASSERT_TRUE(platform::fs::WriteWholeFile(SavePath(std::string("127.0.0.1/") + name), oldCopy));
  }
  const std::vector<std::string> paths = {
      "/cut.html",       "/cut.png",      "/reset.html", "/chunked.html", "/bogus.html",
      "/badstatus.html", "/headers.html", "/absurd.png", "/endless.png",  "/ok.html"};
  std::string text;
  for (const std::string& p : paths) text += server.Url(p) + "\r\n";

  EXPECT_EQ(Crawl(text), UI_FINISHED);
  std::vector<std::string> lines;
  for (const std::string& line : view.ErrorLines()) lines.push_back(WithoutDetail(line));
  const std::vector<std::string> expected = {
      "No Response : " + server.Url("/cut.html"),
      "No Response : " + server.Url("/cut.png"),
      "No Response : " + server.Url("/reset.html"),
      "No Response : " + server.Url("/chunked.html"),
      "No Response : " + server.Url("/bogus.html"),
      "No Response : " + server.Url("/badstatus.html"),
      "No Response : " + server.Url("/headers.html"),
      Sjis("取得サイズ上限以上") + " : " + server.Url("/absurd.png"),
      Sjis("取得サイズ上限以上") + " : " + server.Url("/endless.png"),
  };
  EXPECT_EQ(lines, expected);
  // Every URL taken from the queue ended as saved or as an error record.
  EXPECT_EQ(job->fetchedCount + job->errorCount, static_cast<int>(paths.size()));
  EXPECT_EQ(job->fetchedCount, 1);
  // Nothing cut short is kept under the file's name; an older copy stays.
  EXPECT_EQ(ReadSaved("127.0.0.1/cut.html"), oldCopy);
  EXPECT_EQ(ReadSaved("127.0.0.1/cut.png"), oldCopy);
  EXPECT_EQ(ReadSaved("127.0.0.1/endless.png"), oldCopy);
  for (const char* name : {"reset.html", "chunked.html", "bogus.html", "absurd.png"}) {
    EXPECT_FALSE(Saved(std::string("127.0.0.1/") + name)) << name;
  }
  EXPECT_TRUE(Saved("127.0.0.1/ok.html"));
  // No temporary file is left beside them.
  std::vector<platform::fs::DirEntry> entries;
  ASSERT_TRUE(platform::fs::ListDirectory(SavePath("127.0.0.1"), entries));
  EXPECT_EQ(entries.size(), 4u);
}

// A page that arrived cut is not taken for done: the next crawl asks for it
// again and stores it whole.
TEST_F(CrawlBadServerTest, CutPageIsFetchedAgainByTheNextCrawl) {
  Watchdog watchdog;
  std::atomic<int> requests{0};
  const std::string page = "<html><body>" + std::string(5000, 'w') + "</body></html>";
  RawServer server([&](int fd, RawServer& self) {
    std::string head;
    if (!self.ReadRequestHead(fd, head)) return;
    const bool whole = ++requests > 1;
    self.SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                         std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" +
                         (whole ? page : page.substr(0, 2500)));
  });
  EXPECT_EQ(Crawl(server.Url("/half.html")), UI_NOTHING_FETCHED);
  EXPECT_FALSE(Saved("127.0.0.1/half.html"));
  EXPECT_EQ(job->errorCount, 1);
  EXPECT_EQ(Crawl(server.Url("/half.html")), UI_FINISHED);
  EXPECT_EQ(ReadSaved("127.0.0.1/half.html"), page);
  EXPECT_EQ(requests, 2);
}

}  // namespace
}  // namespace itest
