// What the HTTP client sends and how it reads what comes back, against real
// servers on loopback.
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "integration/http_test_support.h"
#include "integration/test_server.h"
#include "platform/http_text.h"

namespace platform {
namespace {

using itest::kCrawlHeaders;
using itest::RawServer;
using itest::ReadBody;
using itest::TestServer;

// What a handler saw of the last request.
struct Seen {
  // The handler runs on the server's thread while the test reads these fields, so both sides lock
  // this mutex.
  std::mutex mutex;
  httplib::Headers headers;
  std::string target;
  int count = 0;

  // Each call overwrites the headers and the target, so only the latest request is kept; count
  // grows by one per request.
  void Record(const httplib::Request& request) {
    std::lock_guard<std::mutex> lock(mutex);
    headers = request.headers;
    target = request.target;
    ++count;
  }
};

// The values of every header line called `name` in a request head.
std::vector<std::string> HeaderValues(const std::string& head, std::string_view name) {
  std::vector<std::string> values;
  // Starting at the first CRLF skips the request line. Each pass takes the text between this CRLF
  // and the next as one header line. For "GET / HTTP/1.1\r\nAccept: a\r\n" the first pass reads
  // "Accept: a" and the loop stops at the trailing CRLF.
  size_t pos = head.find("\r\n");
  while (pos != std::string::npos && pos + 2 < head.size()) {
    // When no later CRLF exists, end is npos: substr clamps to the rest of the head, and pos
    // becomes npos, which ends the loop.
    const size_t end = head.find("\r\n", pos + 2);
    const std::string line = head.substr(pos + 2, end - pos - 2);
    pos = end;
    const size_t colon = line.find(':');
    // Lines without a colon, such as an empty line, are skipped. Names compare without case, so
    // "accept: x" matches "Accept".
    if (colon == std::string::npos || !EqualsNoCase(line.substr(0, colon), name)) continue;
    // Leading spaces after the colon are dropped. A line with nothing after them gives "" rather
    // than no entry, which is what lets the empty-Referer case tell "sent empty" from "not sent".
    const size_t start = line.find_first_not_of(' ', colon + 1);
    values.push_back(start == std::string::npos ? std::string() : line.substr(start));
  }
  return values;
}

TEST(HttpClientTest, SendsTheGivenHeadersAndNothingElse) {
  // A raw server, because server libraries drop header lines with empty values.
  std::mutex mutex;
  std::string lastHead;
  // The handler loops over request heads on one connection and answers each with a fixed two-byte
  // body, so it serves every case whether or not the client reuses the connection.
  RawServer server([&](int fd, RawServer& self) {
    std::string head;
    while (self.ReadRequestHead(fd, head)) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        // Copied under the lock because the test thread reads lastHead after the response arrives.
        lastHead = head;
      }
      if (!self.SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")) return;
    }
  });

  struct Case {
    const char* name;
    std::string block;
    std::string header;
    std::vector<std::string> values;
  };
  // Each case gives the header block passed to OpenRequest, the header to look for, and the exact
  // values expected. An empty list means the header must be absent, which checks that the client
  // adds no Accept-Encoding, Cookie or User-Agent of its own.
  const std::vector<Case> cases = {
      {"accept", kCrawlHeaders, "Accept", {"text/html, */*"}},
      {"language", kCrawlHeaders, "Accept-Language", {"ja,en"}},
      {"user agent", kCrawlHeaders, "User-Agent", {"Daveriv-Test/1.0"}},
      {"empty referer still sent", kCrawlHeaders, "Referer", {""}},
      {"no accept-encoding", kCrawlHeaders, "Accept-Encoding", {}},
      {"no cookie", kCrawlHeaders, "Cookie", {}},
      {"empty accept replaces the default", "Accept: \r\n", "Accept", {""}},
      {"no user agent of its own", "", "User-Agent", {}},
      {"first of a name wins", "Accept: a\r\nAccept: b\r\n", "Accept", {"a"}},
      {"authorization", "Authorization: Basic dTpw\r\n", "Authorization", {"Basic dTpw"}},
  };
  itest::Watchdog watchdog;
  HttpSession session;
  for (const Case& c : cases) {
    // One session serves all cases, so each request follows a finished one.
    auto request = session.OpenRequest(server.Url("/h"), c.block);
    ASSERT_TRUE(request->Send()) << c.name << ": " << request->ErrorText();
    EXPECT_EQ(ReadBody(*request), "ok") << c.name;
    std::lock_guard<std::mutex> lock(mutex);
    // The whole head goes into the failure message so an unexpected extra line is visible.
    EXPECT_EQ(HeaderValues(lastHead, c.header), c.values) << c.name << "\n" << lastHead;
  }
}

TEST(HttpClientTest, EncodesTheRequestTarget) {
  TestServer server;
  Seen seen;
  server.server().Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    seen.Record(request);
    response.set_content("ok", "text/plain");
  });
  server.Start();

  struct Case {
    const char* name;
    std::string path;
    std::string target;
  };
  // Spaces, bytes of 0x80 and above, and | " { } become uppercase %XX escapes. Existing escapes
  // and dot segments pass through unchanged, so "/a%20b.html" is not encoded twice and
  // "/dir/../up.html" is not collapsed.
  const std::vector<Case> cases = {
      {"space", "/a b.html", "/a%20b.html"},
      {"shift_jis byte", "/\x83\x65.html", "/%83e.html"},
      {"specials in the query", "/q?x=a|b&y=\"{}\"", "/q?x=a%7Cb&y=%22%7B%7D%22"},
      {"escapes kept", "/a%20b.html", "/a%20b.html"},
      {"dot segments as given", "/dir/../up.html", "/dir/../up.html"},
  };
  HttpSession session;
  for (const Case& c : cases) {
    auto request = session.OpenRequest(server.Url(c.path), kCrawlHeaders);
    ASSERT_TRUE(request->Send()) << c.name << ": " << request->ErrorText();
    // The body is read so this request finishes before the next case opens another on the same
    // session.
    ReadBody(*request);
    // Record runs before the handler returns its response, so the target is already stored once
    // the response has been read.
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.target, c.target) << c.name;
  }
}

TEST(HttpClientTest, ReportsTheResponseHeaders) {
  TestServer server;
  server.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
    response.set_header("X-Note", "two  words");
    response.set_content("hello world", "text/html; charset=Shift_JIS");
  });
  server.Start();

  HttpSession session;
  auto request = session.OpenRequest(server.Url("/page"), kCrawlHeaders);
  ASSERT_TRUE(request->Send()) << request->ErrorText();
  EXPECT_EQ(request->StatusCode(), 200);
  EXPECT_EQ(request->StatusText(), "OK");
  EXPECT_EQ(request->ContentType(), "text/html; charset=Shift_JIS");
  // Header lookup ignores the case of the name.
  EXPECT_EQ(request->Header("content-TYPE"), "text/html; charset=Shift_JIS");
  // Taken from the Content-Length of "hello world", which is 11 bytes.
  EXPECT_EQ(request->ContentLength(), 11);
  // The value comes back exactly as sent, with the inner double space kept.
  EXPECT_EQ(request->Header("X-Note"), "two  words");
  // A missing header reads as an empty string, as Location does below when the response has none.
  EXPECT_EQ(request->Header("X-Missing"), "");
  EXPECT_EQ(request->Location(), "");
  CalendarTime modified;
  ASSERT_TRUE(request->LastModified(modified));
  // The RFC 1123 date is parsed field by field into year, month, day, hour, minute and second.
  EXPECT_EQ(modified, (CalendarTime{1994, 11, 6, 8, 49, 37, 0}));
  const std::string& raw = request->RawHeaders();
  // rfind with position 0 tests for a prefix: the raw block starts with the status line.
  EXPECT_EQ(raw.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << raw;
  EXPECT_NE(raw.find("\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), std::string::npos);
  // The raw block keeps the empty line that ends the head.
  EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");
  EXPECT_EQ(ReadBody(*request), "hello world");
  EXPECT_FALSE(request->Failed());
}

TEST(HttpClientTest, ReturnsEveryStatusWithoutFollowingRedirects) {
  TestServer server;
  int targetHits = 0;
  auto& http = server.server();
  // Redirect statuses carry a Location, but the client must only report it.
  http.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.status = 301;
    response.set_header("Location", "/target");
    response.set_content("moved", "text/html");
  });
  http.Get("/found", [](const httplib::Request&, httplib::Response& response) {
    response.status = 302;
    response.set_header("Location", "http://other.example/x");
  });
  http.Get("/not-modified",
           [](const httplib::Request&, httplib::Response& response) { response.status = 304; });
  http.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("nf", "text/plain");
  });
  http.Get("/busy", [](const httplib::Request&, httplib::Response& response) {
    response.status = 503;
    response.set_content("later", "text/plain");
  });
  http.Get("/target", [&](const httplib::Request&, httplib::Response& response) {
    ++targetHits;
    response.set_content("target", "text/plain");
  });
  server.Start();

  struct Case {
    std::string path;
    int code;
    std::string reason;
    std::string location;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"/moved", 301, "Moved Permanently", "/target", "moved"},
      {"/found", 302, "Found", "http://other.example/x", ""},
      {"/not-modified", 304, "Not Modified", "", ""},
      {"/missing", 404, "Not Found", "", "nf"},
      {"/busy", 503, "Service Unavailable", "", "later"},
  };
  HttpSession session;
  for (const Case& c : cases) {
    auto request = session.OpenRequest(server.Url(c.path), kCrawlHeaders);
    // Send succeeds for 3xx, 4xx and 5xx alike. Only a transport or parse problem makes it fail.
    ASSERT_TRUE(request->Send()) << c.path << ": " << request->ErrorText();
    EXPECT_EQ(request->StatusCode(), c.code) << c.path;
    EXPECT_EQ(request->StatusText(), c.reason) << c.path;
    EXPECT_EQ(request->Location(), c.location) << c.path;
    // A 304, or a 302 with no content, reads as an empty body.
    EXPECT_EQ(ReadBody(*request), c.body) << c.path;
    EXPECT_FALSE(request->Failed()) << c.path;
  }
  // Zero hits on /target proves the 301 was never followed.
  EXPECT_EQ(targetHits, 0);
}

TEST(HttpClientTest, ReadsStatusLinesAsSentAndRejectsMalformedOnes) {
  struct Case {
    const char* name;
    std::string head;  // everything before the empty line
    bool ok;
    int code;
    std::string reason;
  };
  // The reason is everything after the second space, so "302  Found" keeps a leading space, and a
  // missing reason gives "". An interim 1xx response is skipped in favour of the next one. A code
  // that is not three digits, a protocol other than HTTP, or a missing status line fails the send.
  const std::vector<Case> cases = {
      {"own reason text", "HTTP/1.1 404 Nicht Gefunden", true, 404, "Nicht Gefunden"},
      {"http/1.0", "HTTP/1.0 200 Okay fine", true, 200, "Okay fine"},
      {"after the second space", "HTTP/1.1 302  Found", true, 302, " Found"},
      {"no reason", "HTTP/1.1 200", true, 200, ""},
      {"interim response skipped", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Made", true, 201,
       "Made"},
      {"no code", "HTTP/1.1 OK", false, 0, ""},
      {"four digits", "HTTP/1.1 2000 OK", false, 0, ""},
      {"other protocol", "HTTX/1.1 200 OK", false, 0, ""},
      {"no status line", "<html>hello</html>", false, 0, ""},
  };
  for (const Case& c : cases) {
    // Each head gets a two-byte body and Connection: close, so a good case always reads "ok".
    const std::string response = c.head + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    // A new server per case. It answers one request and then holds the socket until it is stopped
    // or the client closes.
    RawServer server([&](int fd, RawServer& self) {
      std::string head;
      if (self.ReadRequestHead(fd, head)) self.SendAll(fd, response);
      self.WaitForStopOrClose(fd);
    });
    itest::Watchdog watchdog;
    HttpSession session;
    auto request = session.OpenRequest(server.Url("/s"), kCrawlHeaders);
    ASSERT_EQ(request->Send(), c.ok) << c.name << ": " << request->ErrorText();
    if (!c.ok) {
      EXPECT_TRUE(request->Failed()) << c.name;
      // After a failed send, reads return 0 at once, even with a null buffer.
      EXPECT_EQ(request->ReadChunk(nullptr, 0), 0) << c.name;
      continue;
    }
    EXPECT_EQ(request->StatusCode(), c.code) << c.name;
    EXPECT_EQ(request->StatusText(), c.reason) << c.name;
    EXPECT_EQ(request->RawHeaders().rfind("HTTP/1.", 0), 0u) << c.name;
    // The skipped 100 Continue head is not kept in RawHeaders.
    EXPECT_EQ(request->RawHeaders().find("100 Continue"), std::string::npos) << c.name;
    EXPECT_EQ(ReadBody(*request), "ok") << c.name;
  }
}

// A body with every byte value, in a pattern that does not repeat with the
// read size.
std::string MakeBody(size_t size) {
  std::string body(size, '\0');
  // i * 7 alone would repeat every 256 bytes. Adding i / 251 shifts the pattern every 251 bytes,
  // so a misplaced or repeated chunk changes the result. For example, i = 251 gives (1757 + 1) &
  // 0xFF = 222.
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return body;
}

TEST(HttpClientTest, ReadsAMegabyteBodyExactlyIn2048ByteChunks) {
  // The extra 17 bytes keep the size from being a multiple of 2048, so the last read is short.
  const std::string body = MakeBody(1024 * 1024 + 17);
  TestServer server;
  server.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          // Piece sizes run from 1 to 5003 depending on the offset, so chunk boundaries fall at
          // odd places relative to the client's reads. Offset 0 sends 1 byte, and offset 1 then
          // sends 2.
          const size_t piece = std::min(body.size() - offset, 1 + offset % 5003);
          return sink.write(body.data() + offset, piece);
        });
  });
  server.server().Get("/sized", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(body, "application/octet-stream");
  });
  server.Start();

  HttpSession session;
  // Covers both a chunked body and one with a Content-Length.
  for (const char* path : {"/chunked", "/sized"}) {
    itest::Watchdog watchdog;
    auto request = session.OpenRequest(server.Url(path), kCrawlHeaders);
    ASSERT_TRUE(request->Send()) << path << ": " << request->ErrorText();
    int largest = 0;
    const std::string received = ReadBody(*request, &largest);
    EXPECT_EQ(received.size(), body.size()) << path;
    // Compared with == inside EXPECT_TRUE so that a mismatch does not print a megabyte of bytes.
    EXPECT_TRUE(received == body) << path;
    EXPECT_LE(largest, 2048) << path;
    EXPECT_FALSE(request->Failed()) << path << ": " << request->ErrorText();
    char extra[16];
    // Once the body has ended, further reads return 0.
    EXPECT_EQ(request->ReadChunk(extra, sizeof extra), 0) << path;
  }
}

TEST(HttpClientTest, SendsARegisteredCookieOnlyToItsHostAndPath) {
  TestServer first("127.0.0.1");
  TestServer second("127.0.0.2");
  Seen seenFirst;
  Seen seenSecond;
  first.server().Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    seenFirst.Record(request);
    response.set_content("ok", "text/plain");
  });
  second.server().Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    seenSecond.Record(request);
    response.set_content("ok", "text/plain");
  });
  first.Start();
  second.Start();

  struct Case {
    const char* name;
    std::string data;
    std::string url;
    Seen* seen;
    std::string cookie;  // empty: none sent
  };
  // Cookies are registered from /members/index.html, so the cookie's default path is the /members
  // directory.
  const std::string members = first.Url("/members/index.html");
  // "/membersX" shows the path matches only whole segments. A path attribute widens the scope to
  // "/". The domain attribute does not let the cookie reach another host.
  const std::vector<Case> cases = {
      {"same directory", "sid=abc; expires=Wed, 01 Jan 2031 00:00:00 GMT",
       first.Url("/members/page.html"), &seenFirst, "sid=abc"},
      {"the directory itself", "sid=abc", first.Url("/members"), &seenFirst, "sid=abc"},
      {"subdirectory", "sid=abc", first.Url("/members/a/b.html"), &seenFirst, "sid=abc"},
      {"other directory", "sid=abc", first.Url("/other/page.html"), &seenFirst, ""},
      {"longer name", "sid=abc", first.Url("/membersX/page.html"), &seenFirst, ""},
      {"other host", "sid=abc", second.Url("/members/page.html"), &seenSecond, ""},
      {"path attribute", "sid=abc; path=/", first.Url("/other/page.html"), &seenFirst, "sid=abc"},
      {"domain attribute ignored", "sid=abc; domain=127.0.0.2", second.Url("/members/x.html"),
       &seenSecond, ""},
  };
  for (const Case& c : cases) {
    // A fresh session per case, so no cookie carries over from an earlier case.
    HttpSession session;
    ASSERT_TRUE(session.SetCookie(members, c.data)) << c.name;
    auto request = session.OpenRequest(c.url, kCrawlHeaders);
    ASSERT_TRUE(request->Send()) << c.name << ": " << request->ErrorText();
    ReadBody(*request);
    std::lock_guard<std::mutex> lock(c.seen->mutex);
    const auto found = c.seen->headers.find("Cookie");
    // A missing Cookie header compares as the empty string, which the cases use to mean "none
    // sent".
    EXPECT_EQ(found == c.seen->headers.end() ? std::string() : found->second, c.cookie) << c.name;
  }
}

TEST(HttpClientTest, RefusesACookieItCannotRegister) {
  struct Case {
    const char* name;
    std::string url;
    std::string data;
  };
  // Registration fails for a URL with no host, a non-URL, a scheme other than http, data without
  // name=value, and empty data.
  const std::vector<Case> cases = {
      {"default setting", "http://", "sid=abc"},
      {"not a url", "members area", "sid=abc"},
      {"other scheme", "ftp://files.example/pub/", "sid=abc"},
      {"no name=value", "http://www.example.com/", "sid"},
      {"empty data", "http://www.example.com/", ""},
  };
  for (const Case& c : cases) {
    HttpSession session;
    EXPECT_FALSE(session.SetCookie(c.url, c.data)) << c.name;
  }
}

TEST(HttpClientTest, GoesThroughTheProxy) {
  TestServer proxy;
  Seen seen;
  proxy.server().Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    seen.Record(request);
    response.set_content("via proxy", "text/plain");
  });
  proxy.Start();

  for (const std::string& name : {"127.0.0.1:" + std::to_string(proxy.port()),
                                  "http://127.0.0.1:" + std::to_string(proxy.port())}) {
    HttpSessionOptions options;
    options.proxy = name;
    HttpSession session(options);
    // The .invalid host never resolves, so getting a body back shows the request went through the
    // proxy.
    auto request =
        session.OpenRequest("http://www.example.invalid/dir/a b.html?x=1", kCrawlHeaders);
    ASSERT_TRUE(request->Send()) << name << ": " << request->ErrorText();
    EXPECT_EQ(ReadBody(*request), "via proxy") << name;
    // The connected host names the requested site, not the proxy.
    EXPECT_EQ(session.ConnectedHost(), "www.example.invalid") << name;
    std::lock_guard<std::mutex> lock(seen.mutex);
    // The proxy receives the absolute URL as the target, with the space percent-encoded.
    EXPECT_EQ(seen.target, "http://www.example.invalid/dir/a%20b.html?x=1") << name;
    EXPECT_EQ(seen.headers.find("Host")->second, "www.example.invalid") << name;
  }
}

TEST(HttpClientTest, DirectSessionIgnoresTheEnvironmentProxy) {
  TestServer server;
  server.server().Get("/direct", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("direct", "text/plain");
  });
  server.Start();
  // Nothing listens on this port, so a session that picked up http_proxy would fail to connect.
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(itest::UnusedPort());
  setenv("http_proxy", deadProxy.c_str(), 1);
  HttpSession session;
  auto request = session.OpenRequest(server.Url("/direct"), kCrawlHeaders);
  const bool sent = request->Send();
  // The variable is unset before the ASSERT, because an early return from the test would otherwise
  // leave it set for later tests.
  unsetenv("http_proxy");
  ASSERT_TRUE(sent) << request->ErrorText();
  EXPECT_EQ(ReadBody(*request), "direct");
}

}  // namespace
}  // namespace platform
