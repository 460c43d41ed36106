// Stop, Skip, Re-get, Resume and the stall rule in the middle of a slow
// body, against a real server.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/file_helpers.h"
#include "integration/crawl_support.h"
#include "integration/test_server.h"
#include "platform/charset.h"
#include "support/fake_clock.h"
#include "support/text_files.h"

namespace itest {
namespace {

// Size of the first write /slow.bin makes at once. WaitForSlowBytes waits for this many bytes, so
// the transfer is then mid-body and blocked until Release.
constexpr size_t kSlowHead = 3000;   // sent at once
// Content-Length that /slow.bin announces. The tail is kSlowTotal - kSlowHead = 3000 't' bytes,
// sent only after Release, so a whole saved copy is exactly 6000 bytes long.
constexpr size_t kSlowTotal = 6000;  // announced length

// A site whose /slow.bin sends its first bytes and then waits until the
// test releases it (or the server stops).
class SlowSite {
 public:
  // Registers every route, then calls m_server.Start(). With the link order below, the requests
  // come in this order: /start.html, /slow.bin, /two.html, /one.html. That is the reverse of the
  // document order, and the tests expect exactly this.
  SlowSite() {
    m_server.server().Get("/start.html",
                          [this](const httplib::Request& req, httplib::Response& res) {
                            Record(req.path);
                            res.set_content(
                                // Links found later are queued in front: slow.bin comes first.
                                "<html><body><a href=\"one.html\">1</a><a href=\"two.html\">2</a>"
                                "<img src=\"slow.bin\"></body></html>",
                                "text/html");
                          });
    for (const char* page : {"/one.html", "/two.html"}) {
      m_server.server().Get(page, [this](const httplib::Request& req, httplib::Response& res) {
        Record(req.path);
        res.set_content("<html><body>page</body></html>", "text/html");
      });
    }
    m_server.server().Get("/slow.bin", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req.path);
      // The provider is called again with a growing offset. At offset 0 it writes the head and
      // returns. Any later call blocks until Release or server stop. Returning false while
      // stopping ends the response short of its announced length.
      res.set_content_provider(kSlowTotal, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   const std::string head(kSlowHead, 'h');
                                   sink.write(head.data(), head.size());
                                   return true;
                                 }
                                 // Polls every 5 ms. Checking Stopping() lets the server shut down
                                 // even in a test that never calls Release.
                                 while (!m_released && !m_server.Stopping()) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                 }
                                 // Returns false without writing the tail, so a server stopped
                                 // mid-wait leaves the client with a body that was cut short.
                                 if (m_server.Stopping()) return false;
                                 const std::string tail(kSlowTotal - kSlowHead, 't');
                                 sink.write(tail.data(), tail.size());
                                 return true;
                               });
    });
    m_server.Start();
  }

  // Can be called before or after the transfer reaches its wait. A request made after Release
  // sends its whole body without pausing.
  void Release() { m_released = true; }
  std::string Url(const char* path) const { return m_server.Url(path); }
  // Handlers run on server threads, so the list is copied out under the same mutex that Record
  // takes.
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }

 private:
  // Called from handler threads. It appends each request path in arrival order, including repeats,
  // which the tests compare against.
  void Record(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(path);
  }

  TestServer m_server;
  // Atomic because the test thread sets it while a server thread polls it.
  std::atomic<bool> m_released{false};
  std::mutex m_mutex;
  std::vector<std::string> m_requests;
};

using CrawlControlTest = CrawlFixture;

// True once the job has counted at least the first kSlowHead bytes of /slow.bin, that is, once the
// body has started and is waiting. Callers ASSERT on it rather than proceed blind.
bool WaitForSlowBytes(CrawlJob& job) {
  return WaitUntil([&] { return job.bytesReceived >= static_cast<int>(kSlowHead); });
}

// Stop hits while /slow.bin is mid-body. The URL goes back to the end of the queue, behind
// one.html and two.html, so Resume fetches it last.
TEST_F(CrawlControlTest, StopRequeuesTheInterruptedUrlAndResumeFetchesItLast) {
  Watchdog watchdog;
  SlowSite site;
  ASSERT_TRUE(controller->StartCommand(site.Url("/start.html"), false, true));
  ASSERT_TRUE(WaitForSlowBytes(*job));
  // WaitForWorker comes before the checks, so the result, the files and the queue are read only
  // after the worker has finished.
  controller->StopCommand();
  controller->WaitForWorker();

  EXPECT_EQ(controller->lastResult(), UI_STOPPED);
  EXPECT_FALSE(Saved("127.0.0.1/slow.bin"));  // the partial file is gone
  const std::vector<UrlEntry> queue = job->QueueSnapshot();
  // The three entries are one.html, two.html and the requeued slow.bin.
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue.back().url, site.Url("/slow.bin"));

  // Released before Resume, so the second request for /slow.bin sends its whole body without
  // blocking.
  site.Release();
  EXPECT_EQ(Resume(), UI_FINISHED);
  const std::vector<std::string> expected = {"/start.html", "/slow.bin", "/two.html", "/one.html",
                                             "/slow.bin"};
  EXPECT_EQ(site.Requests(), expected);
  // 6000 bytes means the saved file came from the complete second transfer, not from the 3000
  // bytes of the stopped one.
  EXPECT_EQ(ReadSaved("127.0.0.1/slow.bin").size(), kSlowTotal);
  EXPECT_TRUE(view.ErrorLines().empty());
}

// A skipped body is incomplete: it never replaces the copy on disk.
TEST_F(CrawlControlTest, SkipKeepsTheOlderCopyAndGoesOn) {
  Watchdog watchdog;
  SlowSite site;
  ASSERT_TRUE(MakeDirectories(SavePath("127.0.0.1")));
  ASSERT_TRUE(platform::fs::WriteWholeFile(SavePath("127.0.0.1/slow.bin"), "old copy"));
  // An older copy is asked for again with the update check.
  ASSERT_TRUE(platform::fs::SetModifiedTime(SavePath("127.0.0.1/slow.bin"), 1000000000));
  // Turns on the update check, so the old copy dated by SetModifiedTime is requested again instead
  // of being passed over.
  job->settings.b_UpdateFile = 1;
  ASSERT_TRUE(controller->StartCommand(site.Url("/start.html"), false, true));
  ASSERT_TRUE(WaitForSlowBytes(*job));
  // Skip gives up only the current transfer. The crawl keeps going, which the later checks show:
  // lastResult is UI_FINISHED and one.html and two.html are saved.
  controller->SkipCommand();
  controller->WaitForWorker();

  EXPECT_EQ(controller->lastResult(), UI_FINISHED);
  ASSERT_EQ(view.ErrorLines().size(), 1u);
  // A skip is written to the error list as a single record for the skipped URL.
  EXPECT_EQ(view.ErrorLines()[0], Sjis("飛ばされました") + " : " + site.Url("/slow.bin"));
  EXPECT_EQ(ReadSaved("127.0.0.1/slow.bin"), "old copy");
  EXPECT_TRUE(Saved("127.0.0.1/one.html"));
  EXPECT_TRUE(Saved("127.0.0.1/two.html"));
  // Skip leaves crawlState at STATE_RUNNING. It does not move it to a stop state.
  EXPECT_EQ(job->crawlState, STATE_RUNNING);
}

// Same idea as the slow-site skip test, but for an HTML page: the announced 100 bytes never
// arrive. After the first 15, the provider blocks until server stop and then returns false.
TEST_F(CrawlControlTest, SkipDuringAPageKeepsTheSavedCopy) {
  Watchdog watchdog;
  std::atomic<bool> bodyStarted{false};
  TestServer server;
  server.server().Get("/page.html", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100, "text/html", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) {
        // 15 is the length of "<html><body>new".
        sink.write("<html><body>new", 15);
        return true;
      }
      bodyStarted = true;
      server.WaitForStop();
      return false;
    });
  });
  server.Start();
  const std::string old = "<html><body>the good old copy</body></html>";
  ASSERT_TRUE(MakeDirectories(SavePath("127.0.0.1")));
  ASSERT_TRUE(platform::fs::WriteWholeFile(SavePath("127.0.0.1/page.html"), old));

  ASSERT_TRUE(controller->StartCommand(server.Url("/page.html"), false, true));
  // Waits for both conditions, so the Skip arrives after body bytes reached the client and not
  // while it is still waiting for headers.
  ASSERT_TRUE(WaitUntil([&] { return bodyStarted.load() && job->bytesReceived > 0; }));
  controller->SkipCommand();
  controller->WaitForWorker();
  EXPECT_EQ(ReadSaved("127.0.0.1/page.html"), old);
  EXPECT_EQ(view.ErrorLines(),
            std::vector<std::string>{Sjis("飛ばされました") + " : " + server.Url("/page.html")});
}

// Reget mid-body puts /slow.bin back at the end of the queue without writing an error record. The
// second request then saves the whole body.
TEST_F(CrawlControlTest, RegetFetchesTheUrlAgainAtTheEnd) {
  Watchdog watchdog;
  SlowSite site;
  ASSERT_TRUE(controller->StartCommand(site.Url("/start.html"), false, true));
  ASSERT_TRUE(WaitForSlowBytes(*job));
  controller->RegetCommand();
  // Release comes after Reget, so the first transfer has already been given up before its tail
  // could be sent. Only the second request produces the saved file.
  site.Release();
  controller->WaitForWorker();

  EXPECT_EQ(controller->lastResult(), UI_FINISHED);
  const std::vector<std::string> expected = {"/start.html", "/slow.bin", "/two.html", "/one.html",
                                             "/slow.bin"};
  EXPECT_EQ(site.Requests(), expected);
  EXPECT_EQ(ReadSaved("127.0.0.1/slow.bin").size(), kSlowTotal);
  EXPECT_TRUE(view.ErrorLines().empty());
  // A Reget is not counted as an error.
  EXPECT_EQ(job->errorCount, 0);
}

// The first server never answers, so the Reget arrives while the client waits for a response. That
// URL gets a "No Response" record, and the crawl still goes on to fetch next.html.
TEST_F(CrawlControlTest, RegetWhileSendingNeverReachesTheNextUrl) {
  Watchdog watchdog;
  // The first URL's server accepts the connection and never answers.
  std::atomic<bool> accepted{false};
  RawServer silent([&](int fd, RawServer& self) {
    std::string head;
    self.ReadRequestHead(fd, head);
    accepted = true;
    // Keeps the connection open and silent until the server stops or the client closes its end.
    self.WaitForStopOrClose(fd);
  });
  TestServer server;
  server.server().Get("/next.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>next</body></html>", "text/html");
  });
  server.Start();

  // A start list of two URLs separated by CRLF. /hang.html is fetched first.
  ASSERT_TRUE(controller->StartCommand(silent.Url("/hang.html") + "\r\n" + server.Url("/next.html"),
                                       false, true));
  ASSERT_TRUE(WaitUntil([&] { return accepted.load(); }));
  controller->RegetCommand();
  controller->WaitForWorker();

  ASSERT_EQ(view.ErrorLines().size(), 1u);
  EXPECT_EQ(view.ErrorLines()[0], "No Response : " + silent.Url("/hang.html"));
  EXPECT_TRUE(Saved("127.0.0.1/next.html"));
  EXPECT_EQ(controller->lastResult(), UI_FINISHED);
}

// Stop during an HTML body keeps the older file. The page is put back as the only queued URL.
TEST_F(CrawlControlTest, StopDuringAPageKeepsTheSavedCopy) {
  Watchdog watchdog;
  std::atomic<bool> bodyStarted{false};
  TestServer server;
  server.server().Get("/page.html", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100, "text/html", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("<html><body>new", 15);
        return true;
      }
      bodyStarted = true;
      server.WaitForStop();
      return false;
    });
  });
  server.Start();
  const std::string old = "<html><body>the good old copy</body></html>";
  ASSERT_TRUE(MakeDirectories(SavePath("127.0.0.1")));
  ASSERT_TRUE(platform::fs::WriteWholeFile(SavePath("127.0.0.1/page.html"), old));

  ASSERT_TRUE(controller->StartCommand(server.Url("/page.html"), false, true));
  ASSERT_TRUE(WaitUntil([&] { return bodyStarted.load() && job->bytesReceived > 0; }));
  controller->StopCommand();
  controller->WaitForWorker();

  EXPECT_EQ(ReadSaved("127.0.0.1/page.html"), old);
  // Exactly one entry: the interrupted page, ready for Resume.
  ASSERT_EQ(job->QueueSize(), 1);
  EXPECT_EQ(job->QueueSnapshot()[0].url, server.Url("/page.html"));
}

// The UI thread may apply edited settings or load a profile as soon as
// running() is false, which is before the view hears of the crawl's end: the
// end actions follow the settings the crawl ran with.
TEST_F(CrawlControlTest, EndActionsFollowTheSettingsTheCrawlRanWith) {
  Watchdog watchdog;
  TestServer server;
  server.server().Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>page</body></html>", "text/html");
  });
  server.Start();
  // The path of an existing file, used as the sound setting. The expected "sound:" call must name
  // this exact path.
  const std::string wave = dir.path() + "/done.wav";
  ASSERT_TRUE(platform::fs::WriteWholeFile(wave, "RIFF"));
  Settings& settings = job->settings;
  settings.b_SoundWave = 1;
  settings.s_WaveFile = wave;
  settings.b_ShowMessage = 1;
  settings.b_ExitWindows = 1;
  settings.quietMode = 1;
  bool runningAtEnd = true;
  // Runs on every state change. It acts only on the first state other than UI_RUNNING, which is
  // the end of the crawl. It records running() at that moment, then clears every end-action
  // setting the way the UI thread could.
  view.onUiState = [&](int state) {
    if (state == UI_RUNNING) return;
    runningAtEnd = controller->running();
    // What the UI thread is free to do from here on.
    settings.b_SoundWave = 0;
    settings.s_WaveFile.clear();
    settings.b_ShowMessage = 0;
    settings.b_ExitWindows = 0;
    settings.quietMode = 0;
  };

  EXPECT_EQ(Crawl(server.Url("/page.html")), UI_FINISHED);
  // running() was already false when the end state arrived. This is the window in which the
  // settings get cleared.
  EXPECT_FALSE(runningAtEnd);
  const std::vector<std::string> calls = view.Calls();
  const std::vector<std::string> expectedEnd = {
      "ui:" + std::to_string(UI_FINISHED), "sound:" + wave, "finish-message", "shutdown", "close"};
  ASSERT_GE(calls.size(), expectedEnd.size());
  // Compares only the last calls, because the calls made earlier depend on the progress of the
  // crawl.
  EXPECT_EQ(std::vector<std::string>(calls.end() - expectedEnd.size(), calls.end()), expectedEnd);
}

// A Stop that arrives as a crawl ends (here: while none runs) must not cut
// the next crawl short, whichever command starts it: its page would be saved
// but its links never followed.
TEST_F(CrawlControlTest, AStopBetweenCrawlsDoesNotReachTheNextOne) {
  Watchdog watchdog;
  TestServer server;
  server.server().Get("/first.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>first</body></html>", "text/html");
  });
  // Each case starts a crawl through a different command. The Stop issued before it must not carry
  // over into that crawl.
  struct Case {
    const char* name;
    std::function<void(CrawlController&, CrawlJob&, const std::string& url)> start;
  };
  const std::vector<Case> cases = {
      {"resume",
       [](CrawlController& c, CrawlJob& j, const std::string& url) {
         // Loads the start list with ENTRY_BASE, then Resume runs it as a new crawl.
         j.LoadStartList(url, ENTRY_BASE);
         c.ResumeCommand();
       }},
      {"additional", [](CrawlController& c, CrawlJob&,
                        const std::string& url) { EXPECT_TRUE(c.AdditionalDownloadCommand(url)); }},
      {"excluded", [](CrawlController& c, CrawlJob&,
                      const std::string& url) { c.DownloadSelectedExcluded(url); }},
  };
  for (const Case& test : cases) {
    // Each case gets its own folder, so the saved files of one case cannot satisfy the checks of
    // another.
    const std::string folder = std::string("/") + test.name + "/";
    server.server().Get(folder + "start.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body><a href=\"next.html\">next</a></body></html>", "text/html");
    });
    server.server().Get(folder + "next.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>next</body></html>", "text/html");
    });
  }
  // Started only after the routes of all three cases are registered.
  server.Start();
  // The first crawl makes the save directory the later commands need.
  ASSERT_EQ(Crawl(server.Url("/first.html")), UI_FINISHED);

  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Stop while no crawl runs. The command started right after it must still follow the link from
    // start.html to next.html.
    controller->StopCommand();
    test.start(*controller, *job, server.Url(std::string("/") + test.name + "/start.html"));
    controller->WaitForWorker();
    EXPECT_EQ(controller->lastResult(), UI_FINISHED);
    EXPECT_TRUE(Saved(std::string("127.0.0.1/") + test.name + "/start.html"));
    // next.html is saved only if the crawl went past its first page. A Stop that leaked into the
    // crawl would leave start.html saved but not next.html.
    EXPECT_TRUE(Saved(std::string("127.0.0.1/") + test.name + "/next.html"));
  }
}

TEST_F(CrawlControlTest, UrlsAddedWhileTheCrawlEndsAreFetchedOnTheNextTick) {
  Watchdog watchdog;
  TestServer server;
  for (const char* page : {"/first.html", "/late.html"}) {
    server.server().Get(page, [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>page</body></html>", "text/html");
    });
  }
  server.Start();
  // The second update in a row with nothing left is the one the finishing
  // worker makes after its last look at the queue: add URLs just then.
  int emptyUpdates = 0;
  bool added = false;
  view.onCounters = [&](int remaining) {
    // Counts consecutive updates with nothing left, and any non-zero count resets it. For
    // remaining values 1, 0, 0 the counter goes 0, 1, 2, so the URL is added at the second 0,
    // while running() is still true.
    emptyUpdates = remaining == 0 ? emptyUpdates + 1 : 0;
    if (emptyUpdates == 2 && !added && controller->running()) {
      added = controller->AdditionalDownloadCommand(server.Url("/late.html"));
    }
  };

  EXPECT_EQ(Crawl(server.Url("/first.html")), UI_FINISHED);
  ASSERT_TRUE(added);
  // The URL was accepted, but the crawl that was ending did not fetch it.
  EXPECT_FALSE(Saved("127.0.0.1/late.html"));
  // Removed so that the crawl started by the tick cannot add anything more.
  view.onCounters = nullptr;
  // The tick sees the pending URL and starts a crawl for it. WaitForWorker then lets that crawl
  // finish.
  controller->TimerTick();
  controller->WaitForWorker();
  EXPECT_TRUE(Saved("127.0.0.1/late.html"));
  // Nothing was pending any more: the next tick starts nothing.
  controller->TimerTick();
  EXPECT_FALSE(controller->running());
}

// A server that accepts and then says nothing until the test lets it answer.
class SilentUntilReleased {
 public:
  // m_server is declared last, so it is built after the two atomics its handler uses, and it is
  // destroyed before them.
  SilentUntilReleased()
      : m_server([this](int fd, RawServer& self) {
          std::string head;
          if (!self.ReadRequestHead(fd, head)) return;
          // Counted only after a full request head was read. A test waiting for requests() == 1
          // therefore knows the client is waiting for the response.
          ++m_requests;
          while (!m_released && !self.Stopping()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          // Content-Length 15 is the length of "<html>ok</html>", so the released answer is
          // complete.
          self.SendAll(fd,
                       "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 15\r\n"
                       "Connection: close\r\n\r\n<html>ok</html>");
        }) {}
  std::string Url(const char* path) const { return m_server.Url(path); }
  int requests() const { return m_requests; }
  void Release() { m_released = true; }

 private:
  std::atomic<int> m_requests{0};
  std::atomic<bool> m_released{false};
  RawServer m_server;
};

// Stop before any answer came: the URL was never tried, so it is not an
// error; it goes back to the queue and Resume fetches it.
TEST_F(CrawlControlTest, StopWhileWaitingForHeadersRequeuesTheUrl) {
  Watchdog watchdog;
  SilentUntilReleased server;
  ASSERT_TRUE(controller->StartCommand(server.Url("/quiet.html"), false, true));
  // Waits until the request reached the server, so the Stop lands while no response headers have
  // come back yet.
  ASSERT_TRUE(WaitUntil([&] { return server.requests() == 1; }));
  controller->StopCommand();
  controller->WaitForWorker();

  EXPECT_TRUE(view.ErrorLines().empty());
  // The URL never got an answer, so nothing is counted against it.
  EXPECT_EQ(job->errorCount, 0);
  ASSERT_EQ(job->QueueSize(), 1);
  EXPECT_EQ(job->QueueSnapshot()[0].url, server.Url("/quiet.html"));

  server.Release();
  EXPECT_EQ(Resume(), UI_FINISHED);
  EXPECT_EQ(ReadSaved("127.0.0.1/quiet.html"), "<html>ok</html>");
}

// Stop during the waits inside one fetch (before a 503 retry, before
// following a redirect) also puts the URL back.
TEST_F(CrawlControlTest, StopDuringAWaitInsideAFetchRequeuesTheUrl) {
  Watchdog watchdog;
  std::atomic<int> busy{0};
  TestServer server;
  server.server().Get("/busy.html", [&](const httplib::Request&, httplib::Response& res) {
    // The first request to /busy.html gets a 503. Every later request gets the page, so the retry
    // after Resume succeeds.
    if (++busy == 1) {
      res.status = 503;
      return;
    }
    res.set_content("<html>busy no more</html>", "text/html");
  });
  server.server().Get("/start.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><a href=\"moved.html\">m</a></html>", "text/html");
  });
  server.server().Get("/moved.html", [](const httplib::Request&, httplib::Response& res) {
    res.status = 301;
    res.set_header("Location", "/target.html");
  });
  server.server().Get("/target.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>target</html>", "text/html");
  });
  server.Start();
  job->settings.b_GetRedirect = 1;
  // The redirect case waits for 7 ms, and the hook below matches on that number.
  job->settings.n_WaitTime = 7;  // the wait before following a redirect
  struct Case {
    const char* name;
    std::string url;
    int waitMs;
    std::string requeued;
    std::string saved;
  };
  const std::vector<Case> cases = {
      {"503 wait", server.Url("/busy.html"), 5000, server.Url("/busy.html"), "busy.html"},
      {"redirect wait", server.Url("/start.html"), 7, server.Url("/moved.html"), "moved.html"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::atomic<bool> waiting{false};
    // Swaps the controller's sleep for a hook. It blocks only for the wait of the current case,
    // 5000 for the 503 retry or 7 for the redirect, and returns at once for any other length.
    controller->SetSleepForTesting([&](int ms) {
      if (ms != test.waitMs) return;
      waiting = true;
      // Holds the fetch inside its wait until Stop has set STATE_STOP, so the Stop is sure to
      // arrive during the wait.
      WaitUntil([&] { return job->crawlState == STATE_STOP; });
    });
    ASSERT_TRUE(controller->StartCommand(test.url, false, true));
    ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
    controller->StopCommand();
    controller->WaitForWorker();
    EXPECT_TRUE(view.ErrorLines().empty());
    const std::vector<UrlEntry> queue = job->QueueSnapshot();
    ASSERT_FALSE(queue.empty());
    // The requeued URL is the one whose fetch was waiting: /busy.html itself, or /moved.html and
    // not its target.
    EXPECT_EQ(queue.back().url, test.requeued);

    // A no-op sleep, so the Resume runs its waits without blocking in the old hook.
    controller->SetSleepForTesting([](int) {});
    EXPECT_EQ(Resume(), UI_FINISHED);
    EXPECT_TRUE(Saved("127.0.0.1/" + test.saved));
  }
  // The redirected URL is saved under its own name but holds the content of /target.html.
  EXPECT_EQ(ReadSaved("127.0.0.1/moved.html"), "<html>target</html>");
}

// Settings edited while a transfer runs apply from the next URL on: the
// transfer under way keeps the settings it started with.
TEST_F(CrawlControlTest, EditedSettingsApplyFromTheNextUrl) {
  Watchdog watchdog;
  std::mutex mutex;
  // One entry per request, in the form "path agent cookie". An empty cookie leaves a trailing
  // space.
  std::vector<std::string> seen;  // "path agent cookie"
  std::atomic<bool> slowStarted{false};
  std::atomic<bool> release{false};
  TestServer server;
  auto record = [&](const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex);
    seen.push_back(req.path + " " + req.get_header_value("User-Agent") + " " +
                   req.get_header_value("Cookie"));
  };
  server.server().Get("/slow.html", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    // 20 bytes are announced. The first call writes 10 and returns. The next call flags
    // slowStarted and holds the rest until release, so the test can edit settings mid-transfer.
    res.set_content_provider(20, "text/html", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("<html>slow", 10);
        return true;
      }
      slowStarted = true;
      while (!release && !server.Stopping()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (server.Stopping()) return false;
      sink.write(" done</p>", 10);
      return true;
    });
  });
  server.server().Get("/next.html", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.set_content("<html>next</html>", "text/html");
  });
  server.Start();
  job->settings.s_UserAgent = "Before/1.0";
  job->settings.b_SendCookie = 0;

  ASSERT_TRUE(controller->StartCommand(server.Url("/slow.html") + "\r\n" + server.Url("/next.html"),
                                       false, true));
  ASSERT_TRUE(WaitUntil([&] { return slowStarted.load(); }));
  const std::string cookieUrl = server.Url("/");
  // Queues the edit while /slow.html is still downloading. It is applied only before the next URL
  // starts.
  controller->ApplySettingsBeforeNextUrl([cookieUrl](Settings& s) {
    s.s_UserAgent = "After/2.0";
    s.b_SendCookie = 1;
    s.s_Cookie_URL = cookieUrl;
    s.b_Cookie_Data = "edited=yes";
  });
  // Released only after the edit is queued, so the request for /next.html surely comes after it.
  release = true;
  controller->WaitForWorker();

  EXPECT_EQ(controller->lastResult(), UI_FINISHED);
  std::lock_guard<std::mutex> lock(mutex);
  // /slow.html went out with the old agent and no cookie. /next.html carries the edited agent and
  // the cookie data for the server's root URL.
  EXPECT_EQ(seen, (std::vector<std::string>{"/slow.html Before/1.0 ",
                                            "/next.html After/2.0 edited=yes"}));
  // The edit that was taken stays in the job's settings after the crawl.
  EXPECT_EQ(job->settings.s_UserAgent, "After/2.0");
}

// An edit that no URL took before the crawl ended is not kept for the next
// crawl (the front end applies its own edits once the crawl is over).
TEST_F(CrawlControlTest, AnEditNotTakenDoesNotReachTheNextCrawl) {
  Watchdog watchdog;
  TestServer server;
  server.server().Get("/a.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>a</html>", "text/html");
  });
  server.Start();
  ASSERT_EQ(Crawl(server.Url("/a.html")), UI_FINISHED);
  // Queued while no crawl runs, so no URL takes it. It is dropped before the next crawl, which
  // keeps the previous agent.
  controller->ApplySettingsBeforeNextUrl([](Settings& s) { s.s_UserAgent = "Stale/0"; });
  ASSERT_EQ(Crawl(server.Url("/a.html")), UI_FINISHED);
  EXPECT_NE(job->settings.s_UserAgent, "Stale/0");
}

// The stall rule with a clock the test moves.
class CrawlStallTest : public CrawlFixture {
 protected:
  // The fixture gets the fake clock. Tests move time only by assigning m_fake.seconds.
  CrawlStallTest() : CrawlFixture(m_fake) {}
  FakeClock m_fake;
};

TEST_F(CrawlStallTest, StalledTransferWithBytesIsFetchedAgain) {
  Watchdog watchdog;
  m_fake.seconds = 1000;
  SlowSite site;
  // A transfer counts as stalled once it has been idle for more than 50 seconds.
  job->settings.n_RegetSecond = 50;
  ASSERT_TRUE(controller->StartCommand(site.Url("/start.html"), false, true));
  ASSERT_TRUE(WaitForSlowBytes(*job));
  // Exactly the limit does nothing; one second more re-gets.
  m_fake.seconds = job->lastActivity + 50;
  controller->TimerTick();
  EXPECT_EQ(job->crawlState, STATE_RUNNING);
  // The idle time is shown as minutes:seconds: 50 seconds idle reads "00:50".
  EXPECT_EQ(view.Field(ProgressField::Idle), "00:50");
  m_fake.seconds = job->lastActivity + 51;
  // 51 seconds idle is past the limit. The tick regets /slow.bin and queues it behind two.html and
  // one.html.
  controller->TimerTick();
  // Released after the reget, so the repeated request sends its whole body.
  site.Release();
  controller->WaitForWorker();
  const std::vector<std::string> expected = {"/start.html", "/slow.bin", "/two.html", "/one.html",
                                             "/slow.bin"};
  EXPECT_EQ(site.Requests(), expected);
  // A reget after a stall writes no error record.
  EXPECT_TRUE(view.ErrorLines().empty());
}

// Headers and one byte, then silence, on every request.
TEST_F(CrawlStallTest, AUrlThatAlwaysStallsIsRetriedAFewTimesThenRecorded) {
  Watchdog watchdog;
  m_fake.seconds = 1000;
  std::atomic<int> requests{0};
  RawServer server([&](int fd, RawServer& self) {
    std::string head;
    if (!self.ReadRequestHead(fd, head)) return;
    ++requests;
    self.SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100\r\n\r\nP");
    self.WaitForStopOrClose(fd);
  });
  // n_RetryCnt is 2, so the loop stalls the URL three times: the first request and two regets.
  job->settings.n_RegetSecond = 50;
  job->settings.n_RetryCnt = 2;
  ASSERT_TRUE(controller->StartCommand(server.Url("/stall.png"), false, true));
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    // Waits for the request of this attempt and its one byte, so every tick hits an active
    // transfer that has bytes.
    ASSERT_TRUE(WaitUntil([&] { return requests == attempt && job->bytesReceived > 0; }));
    m_fake.seconds = job->lastActivity + 51;
    controller->TimerTick();
  }
  controller->WaitForWorker();
  EXPECT_EQ(requests, 3);  // the first request and n_RetryCnt re-gets
  // Once the retries are used up, the URL gets a stall record and is not requeued.
  EXPECT_EQ(view.ErrorLines(), std::vector<std::string>{Sjis("転送が止まりました") + " : " +
                                                        server.Url("/stall.png")});
  EXPECT_FALSE(Saved("127.0.0.1/stall.png"));
  EXPECT_TRUE(job->QueueEmpty());
}

// A byte now and then keeps the idle time near zero; the average rate over
// the stall time still shows the transfer stalled.
TEST_F(CrawlStallTest, ATrickleBelowTheFloorCountsAsStalled) {
  Watchdog watchdog;
  m_fake.seconds = 1000;
  RawServer server([&](int fd, RawServer& self) {
    std::string head;
    if (!self.ReadRequestHead(fd, head)) return;
    self.SendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n");
    for (int i = 0; i < 100000 && self.SendAll(fd, "t"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  job->settings.n_RegetSecond = 50;
  // With no retries, the first time the stall is detected the URL is recorded.
  job->settings.n_RetryCnt = 0;
  ASSERT_TRUE(controller->StartCommand(server.Url("/trickle.png"), false, true));
  // One second of the crawl's clock for each byte that arrives.
  for (int tick = 0; tick < 200 && controller->running(); ++tick) {
    const int before = job->bytesReceived;
    // Waits for a new byte or the end of the crawl, so each tick of one second matches one byte
    // that arrived. The result is not checked.
    WaitUntil([&] { return job->bytesReceived > before || !controller->running(); });
    m_fake.seconds += 1;
    controller->TimerTick();
  }
  controller->WaitForWorker();
  EXPECT_EQ(view.ErrorLines(), std::vector<std::string>{Sjis("転送が止まりました") + " : " +
                                                        server.Url("/trickle.png")});
  EXPECT_FALSE(Saved("127.0.0.1/trickle.png"));
}

}  // namespace
}  // namespace itest
