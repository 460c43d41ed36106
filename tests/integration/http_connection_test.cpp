// Connections, failures and aborts of the HTTP client: one kept connection
// per host, servers that misbehave or go silent, and Abort from another
// thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "integration/http_test_support.h"
#include "integration/test_server.h"
#include "platform/http_client.h"

namespace platform {
namespace {

using itest::kCrawlHeaders;
using itest::RawServer;
using itest::ReadBody;
using itest::TestServer;
using itest::WaitUntil;
using itest::Watchdog;

// Answers every request on a connection with "ok", keeping it open, except
// "/hang", which is never answered.
void KeepAliveHandler(int fd, RawServer& server) {
  std::string head;
  // Loops over successive requests on one connection until the client closes it or a send fails.
  while (server.ReadRequestHead(fd, head)) {
    if (itest::RequestTarget(head) == "/hang") {
      // "/hang" is never answered. The socket is held until the server stops or the peer closes.
      server.WaitForStopOrClose(fd);
      return;
    }
    if (!server.SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")) return;
  }
}

bool FetchOk(HttpSession& session, const std::string& url) {
  auto request = session.OpenRequest(url, kCrawlHeaders);
  if (!request->Send()) {
    // A failed send is recorded as a test failure with its error text. The caller only sees false.
    ADD_FAILURE() << url << ": " << request->ErrorText();
    return false;
  }
  // True only for status 200, the body "ok", and no failure during the read.
  return request->StatusCode() == 200 && ReadBody(*request) == "ok" && !request->Failed();
}

TEST(HttpConnectionTest, KeepsOneConnectionPerHost) {
  Watchdog watchdog;
  RawServer first(KeepAliveHandler, "127.0.0.1");
  RawServer second(KeepAliveHandler, "127.0.0.2");
  HttpSession session;
  // A new session has no connection yet.
  EXPECT_EQ(session.ConnectedHost(), "");

  ASSERT_TRUE(FetchOk(session, first.Url("/a")));
  ASSERT_TRUE(FetchOk(session, first.Url("/b")));
  // Two fetches but one accept: the request for /b reused the connection opened for /a.
  EXPECT_EQ(first.Accepted(), 1);
  EXPECT_EQ(session.ConnectedHost(), "127.0.0.1");

  // Another host: the first connection is closed, not kept beside it.
  ASSERT_TRUE(FetchOk(session, second.Url("/c")));
  EXPECT_EQ(second.Accepted(), 1);
  EXPECT_EQ(session.ConnectedHost(), "127.0.0.2");
  // Polled because the server notices the close on its own thread.
  EXPECT_TRUE(WaitUntil([&] { return first.Closed() == 1; }));

  ASSERT_TRUE(FetchOk(session, first.Url("/d")));
  // Returning to the first host needs a new connection, since its old one was closed.
  EXPECT_EQ(first.Accepted(), 2);
  EXPECT_TRUE(WaitUntil([&] { return second.Closed() == 1; }));

  // An explicit close, as after a failed request.
  session.CloseConnection();
  EXPECT_EQ(session.ConnectedHost(), "");
  EXPECT_TRUE(WaitUntil([&] { return first.Closed() == 2; }));
  ASSERT_TRUE(FetchOk(session, first.Url("/e")));
  EXPECT_EQ(first.Accepted(), 3);
}

TEST(HttpConnectionTest, ConnectionRefusedFails) {
  Watchdog watchdog;
  HttpSession session;
  // A port with no listener, so the connect is refused.
  auto request = session.OpenRequest(
      "http://127.0.0.1:" + std::to_string(itest::UnusedPort()) + "/", kCrawlHeaders);
  EXPECT_FALSE(request->Send());
  EXPECT_TRUE(request->Failed());
  EXPECT_FALSE(request->ErrorText().empty());
  // A failed connect leaves no host recorded as connected.
  EXPECT_EQ(session.ConnectedHost(), "");
}

TEST(HttpConnectionTest, RejectsUrlsItCannotFetch) {
  HttpSession session;
  // The list covers an empty URL, a URL with no scheme, non-http schemes, and an http URL with no
  // host.
  for (const char* url : {"", "www.example.com/", "ftp://127.0.0.1/x", "file:///etc/passwd",
                          "gopher://127.0.0.1/", "http:///nohost"}) {
    auto request = session.OpenRequest(url, kCrawlHeaders);
    EXPECT_FALSE(request->Send()) << url;
    EXPECT_TRUE(request->Failed()) << url;
    // A failed request stays failed: sending again still returns false.
    EXPECT_FALSE(request->Send()) << url;
  }
}

TEST(HttpConnectionTest, EndlessHeadersFailTheSend) {
  Watchdog watchdog;
  RawServer server([](int fd, RawServer& self) {
    std::string head;
    if (!self.ReadRequestHead(fd, head)) return;
    // After the status line the server sends header lines forever and never the blank line. The
    // loop ends only when a send fails, that is, once the client has closed the socket.
    if (!self.SendAll(fd, "HTTP/1.1 200 OK\r\n")) return;
    const std::string filler = "X-Filler: " + std::string(1000, 'a') + "\r\n";
    while (self.SendAll(fd, filler)) {
    }
  });
  HttpSession session;
  auto request = session.OpenRequest(server.Url("/"), kCrawlHeaders);
  EXPECT_FALSE(request->Send());
  EXPECT_TRUE(request->Failed());
  // The error text has to mention headers.
  EXPECT_NE(request->ErrorText().find("header"), std::string::npos) << request->ErrorText();
}

TEST(HttpConnectionTest, ServerClosingMidBodyEndsTheReadAsFailed) {
  TestServer server;
  const std::string part(3000, 'x');
  server.server().Get("/sized", [&](const httplib::Request&, httplib::Response& response) {
    // The response declares 100000 bytes but sends 3000. The next call returns false, which hangs
    // up mid-body.
    response.set_content_provider(100000, "application/octet-stream",
                                  [&](size_t offset, size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;  // hang up
                                    return sink.write(part.data(), part.size());
                                  });
  });
  server.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [&](size_t offset, httplib::DataSink& sink) {
                                            // Chunked mode gets the same cut: one chunk and then a
                                            // hang-up with no final chunk.
                                            if (offset > 0) return false;
                                            return sink.write(part.data(), part.size());
                                          });
  });
  server.Start();

  for (const char* path : {"/sized", "/chunked"}) {
    Watchdog watchdog;
    HttpSession session;
    auto request = session.OpenRequest(server.Url(path), kCrawlHeaders);
    ASSERT_TRUE(request->Send()) << path << ": " << request->ErrorText();
    // The 3000 bytes that arrived are still returned, and the request is then marked as failed.
    EXPECT_EQ(ReadBody(*request), part) << path;
    EXPECT_TRUE(request->Failed()) << path;
    EXPECT_FALSE(request->ErrorText().empty()) << path;
  }
}

TEST(HttpConnectionTest, BodyEndingWithTheConnectionIsComplete) {
  Watchdog watchdog;
  RawServer server([](int fd, RawServer& self) {
    std::string head;
    // An HTTP/1.0 response with no Content-Length, so only the end of the connection ends the
    // body.
    if (self.ReadRequestHead(fd, head)) self.SendAll(fd, "HTTP/1.0 200 OK\r\n\r\nuntil close");
  });
  HttpSession session;
  auto request = session.OpenRequest(server.Url("/old"), kCrawlHeaders);
  ASSERT_TRUE(request->Send()) << request->ErrorText();
  // -1 means the length is unknown.
  EXPECT_EQ(request->ContentLength(), -1);
  EXPECT_EQ(ReadBody(*request), "until close");
  // A body ended by the connection closing counts as complete here, unlike a cut-off sized or
  // chunked body.
  EXPECT_FALSE(request->Failed()) << request->ErrorText();
}

// Starts a thread that aborts once `ready` holds, the way the UI thread
// closes the request of a blocked worker.
class Aborter {
 public:
  template <typename Ready, typename Abort>
  Aborter(Ready ready, Abort abort)
      : m_thread([ready, abort] {
          // Waits for the ready condition, then pauses 20 ms so the worker has likely blocked
          // inside its call before the abort arrives.
          WaitUntil(ready);
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          abort();
        }) {}
  // Joining in the destructor makes each test's inner block wait until the abort has run before
  // results are checked.
  ~Aborter() { m_thread.join(); }

 private:
  std::thread m_thread;
};

TEST(HttpConnectionTest, AbortBreaksASendTheServerNeverAnswers) {
  std::atomic<bool> received{false};
  RawServer server([&](int fd, RawServer& self) {
    std::string head;
    while (self.ReadRequestHead(fd, head)) {
      if (itest::RequestTarget(head) == "/hang") {
        // Set only once the server holds the /hang request, so the abort lands after the request
        // has been sent.
        received = true;
        self.WaitForStopOrClose(fd);
        return;
      }
      if (!self.SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")) return;
    }
  });
  HttpSession session;
  // Runs once with the session's AbortCurrent and once with the request's own Abort.
  for (bool throughSession : {true, false}) {
    Watchdog watchdog;
    received = false;
    auto request = session.OpenRequest(server.Url("/hang"), kCrawlHeaders);
    // A raw pointer lets the abort thread reach the request while the unique_ptr keeps owning it
    // on this thread.
    HttpRequest* raw = request.get();
    {
      Aborter aborter([&] { return received.load(); },
                      [&] { throughSession ? session.AbortCurrent() : raw->Abort(); });
      EXPECT_FALSE(request->Send());
    }
    EXPECT_TRUE(request->Failed());
    EXPECT_EQ(request->ErrorText(), "aborted");
    // Destroyed before the next fetch on the same session.
    request.reset();
    // The session goes on with the next request.
    EXPECT_TRUE(FetchOk(session, server.Url("/next")));
  }
}

TEST(HttpConnectionTest, AbortBreaksABodyReadThatStalls) {
  TestServer server;
  std::atomic<bool> firstPartSent{false};
  server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/html", [&](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) {
        // The first chunk goes out, and the provider then blocks until the server stops.
        firstPartSent = true;
        return sink.write("first", 5);
      }
      server.WaitForStop();
      return false;
    });
  });
  server.server().Get("/next", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  server.Start();

  HttpSession session;
  for (bool throughSession : {true, false}) {
    Watchdog watchdog;
    auto request = session.OpenRequest(server.Url("/slow"), kCrawlHeaders);
    HttpRequest* raw = request.get();
    ASSERT_TRUE(request->Send()) << request->ErrorText();
    char buffer[2048];
    // Exactly the five bytes of "first".
    ASSERT_EQ(request->ReadChunk(buffer, sizeof buffer), 5);
    std::atomic<bool> reading{false};
    {
      Aborter aborter([&] { return reading.load(); },
                      [&] { throughSession ? session.AbortCurrent() : raw->Abort(); });
      // Set just before the blocking read. The Aborter's 20 ms pause gives the read time to start
      // waiting.
      reading = true;
      EXPECT_EQ(request->ReadChunk(buffer, sizeof buffer), 0);
    }
    EXPECT_TRUE(request->Failed());
    // A read after the abort still returns 0.
    EXPECT_EQ(request->ReadChunk(buffer, sizeof buffer), 0);
    request.reset();
    EXPECT_TRUE(FetchOk(session, server.Url("/next")));
  }
}

TEST(HttpConnectionTest, AbortAtAnyOtherTimeIsHarmless) {
  Watchdog watchdog;
  RawServer server(KeepAliveHandler);
  HttpSession session;
  // With no request open this does nothing.
  session.AbortCurrent();  // nothing open yet

  // Before the send: the request is dead.
  auto early = session.OpenRequest(server.Url("/a"), kCrawlHeaders);
  // Aborted before sending, so Send fails and the request is dead.
  early->Abort();
  EXPECT_FALSE(early->Send());
  EXPECT_TRUE(early->Failed());

  // After the body ended cleanly: nothing changes.
  auto done = session.OpenRequest(server.Url("/b"), kCrawlHeaders);
  ASSERT_TRUE(done->Send());
  EXPECT_EQ(ReadBody(*done), "ok");
  done->Abort();
  // An abort after a clean end changes nothing: Failed stays false.
  session.AbortCurrent();
  EXPECT_FALSE(done->Failed());

  // An abort of the current request never reaches the next one.
  done.reset();
  session.AbortCurrent();
  EXPECT_TRUE(FetchOk(session, server.Url("/c")));

  // Opening a new request closes one that is still open.
  auto open = session.OpenRequest(server.Url("/d"), kCrawlHeaders);
  ASSERT_TRUE(open->Send());
  auto next = session.OpenRequest(server.Url("/e"), kCrawlHeaders);
  char buffer[16];
  // Opening "/e" closed "/d", so its read returns 0 and it is marked failed.
  EXPECT_EQ(open->ReadChunk(buffer, sizeof buffer), 0);
  EXPECT_TRUE(open->Failed());
  ASSERT_TRUE(next->Send());
  EXPECT_EQ(ReadBody(*next), "ok");
}

TEST(HttpConnectionTest, AbortRacingWithTheWorkerNeverTouchesAFreedRequest) {
  RawServer server(KeepAliveHandler);
  HttpSession session;
  std::atomic<bool> finished{false};
  // This thread calls AbortCurrent in a tight loop while the worker opens and destroys 200
  // requests. An abort may catch any of them, so the send results are not checked.
  std::thread ui([&] {
    while (!finished) session.AbortCurrent();
  });
  Watchdog watchdog;
  for (int i = 0; i < 200; ++i) {
    auto request = session.OpenRequest(server.Url("/r"), kCrawlHeaders);
    if (request->Send()) ReadBody(*request);
  }
  finished = true;
  ui.join();
  // Once the racing stops, the session still fetches normally.
  EXPECT_TRUE(FetchOk(session, server.Url("/after")));
}

TEST(HttpConnectionTest, IdleLimitEndsASilentServer) {
  TestServer server;
  // This handler never responds; it blocks until the server stops.
  server.server().Get("/silent",
                      [&](const httplib::Request&, httplib::Response&) { server.WaitForStop(); });
  server.server().Get("/stalls", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/html", [&](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("first", 5);
      server.WaitForStop();
      return false;
    });
  });
  server.Start();

  HttpSessionOptions options;
  // A one-second limit on how long the client waits with nothing arriving.
  options.idleTimeoutSeconds = 1;
  HttpSession session(options);
  Watchdog watchdog;
  auto silent = session.OpenRequest(server.Url("/silent"), kCrawlHeaders);
  EXPECT_FALSE(silent->Send());
  // Silence before any response head gives "no response".
  EXPECT_EQ(silent->ErrorText(), "no response");

  auto stalls = session.OpenRequest(server.Url("/stalls"), kCrawlHeaders);
  ASSERT_TRUE(stalls->Send()) << stalls->ErrorText();
  EXPECT_EQ(ReadBody(*stalls), "first");
  EXPECT_TRUE(stalls->Failed());
  // Silence after part of the body gives "no data received", and the part that did arrive is still
  // returned.
  EXPECT_EQ(stalls->ErrorText(), "no data received");
}

}  // namespace
}  // namespace platform
