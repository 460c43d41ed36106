// Servers that misbehave: each URL gets its record (or its partial file),
// and the crawl goes on to the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/crawl_support.h"
#include "integration/test_server.h"
#include "platform/charset.h"
#include "support/text_files.h"

namespace itest {
namespace {

void Misbehave(int fd, RawServer& self) {
  std::string head;
  if (!self.ReadRequestHead(fd, head)) return;
  const std::string target = RequestTarget(head);
  if (target == "/cut.html") {
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000\r\n\r\n"
                 "<html>cut");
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

using CrawlBadServerTest = CrawlFixture;

TEST_F(CrawlBadServerTest, EachFaultIsRecordedAndTheCrawlGoesOn) {
  Watchdog watchdog(std::chrono::seconds(60));
  RawServer server(Misbehave);
  job->settings.n_UpperSize = 100000;
  const std::vector<std::string> paths = {"/cut.html",   "/badstatus.html", "/headers.html",
                                          "/absurd.png", "/endless.png",    "/ok.html"};
  std::string text;
  for (const std::string& p : paths) text += server.Url(p) + "\r\n";

  EXPECT_EQ(Crawl(text), UI_FINISHED);
  const std::vector<std::string> expected = {
      "No Response : " + server.Url("/badstatus.html"),
      "No Response : " + server.Url("/headers.html"),
      Sjis("取得サイズ上限以上") + " : " + server.Url("/absurd.png"),
      Sjis("取得サイズ上限以上") + " : " + server.Url("/endless.png"),
  };
  EXPECT_EQ(view.ErrorLines(), expected);
  // A body that ends early keeps what arrived.
  EXPECT_EQ(ReadSaved("127.0.0.1/cut.html"), "<html>cut");
  EXPECT_FALSE(Saved("127.0.0.1/endless.png"));
  EXPECT_FALSE(Saved("127.0.0.1/absurd.png"));
  EXPECT_TRUE(Saved("127.0.0.1/ok.html"));
}

}  // namespace
}  // namespace itest
