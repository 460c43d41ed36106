// Drives a crawl: the commands of the window and the command line (Start,
// One page only, Stop, Resume, Skip, Re-get, Additional download), the one
// worker thread that repeats a crawl step until the queue is empty or Stop
// took effect, the end of a crawl, and the one-second timer's clocks, stall
// rule and timed start.
//
// Threads: every public member function is called on the UI thread (the
// thread that owns the controller), except that the worker runs Step and
// FinishCrawl. Commands never wait for the worker; the destructor does
// (after a Stop), so destroy the controller only when the front end no
// longer needs to serve the view's blocking calls — or stop the crawl first
// and call WaitForWorker while serving them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/crawl_job.h"
#include "engine/crawl_view.h"
#include "engine/fetcher.h"
#include "platform/clock.h"

class CrawlController {
 public:
  // `urlText` supplies the URL editor's text when the timer starts a crawl.
  // The job, view and clock must outlive the controller.
  CrawlController(CrawlJob& job, CrawlView& view, const platform::Clock& clock,
                  std::function<std::string()> urlText);
  ~CrawlController();
  CrawlController(const CrawlController&) = delete;
  CrawlController& operator=(const CrawlController&) = delete;

  // Start (onePageOnly 0), One page only (1) and the timed start (leaves
  // onePageOnly as it is) all come here with the URL editor's text.
  // Returns whether a worker was started.
  bool StartCommand(const std::string& editorText, bool confirmDiscard, bool recordStartTime);
  void ResumeCommand();
  void StopCommand();
  void SkipCommand();
  void RegetCommand();
  // The additional-URL page's start button.
  bool AdditionalDownloadCommand(const std::string& text);
  // The menu's download of the selected excluded links.
  void DownloadSelectedExcluded(const std::string& selection);
  // Once a second from the front end's timer.
  void TimerTick();
  // While a crawl runs: `apply` is run on the job's settings by the worker
  // before it takes its next URL, so a settings dialog's OK takes effect
  // from that URL on and never under a transfer (the UI thread itself must
  // not write the settings while the worker reads them). A later call
  // replaces one not yet taken; one not taken when the crawl ends is
  // dropped (the front end applies its edits itself then). Proxy and cookie
  // changes open a new HTTP session at that point.
  void ApplySettingsBeforeNextUrl(std::function<void(Settings&)> apply);

  bool running() const { return m_running; }
  // The user asked to close while the crawl runs: the worker asks the view
  // to close when it has finished.
  void SetCloseAfterCrawl() { m_closeAfterCrawl = true; }
  // Blocks until no worker thread is left (for the command line and tests;
  // the window never waits).
  void WaitForWorker();
  // The result of the last finished crawl: UI_FINISHED, UI_NOTHING_FETCHED
  // or UI_STOPPED; UI_IDLE before any.
  int lastResult() const { return m_lastResult; }

  // Replaces the sleeps of the worker (waits between URLs, the 503 retry
  // delay); tests use it to run without waiting. The default sleep returns
  // early when Stop is requested.
  void SetSleepForTesting(std::function<void(int ms)> sleep);

  // The worker's side, public for tests that drive one step at a time.
  void UpdateProgress();

 private:
  void StartWorker();
  void WorkerMain();
  bool Step();
  // Takes from the job all it needs before it clears m_running and then
  // only talks to the view: the UI thread may use the job again as soon as
  // running() is false.
  void FinishCrawl();
  void Sleep(int ms);
  void FlushFirstExcluded();
  // The worker publishes the job's save directory after each step, so the UI
  // thread can read it while a crawl runs.
  void PublishSaveDir();
  std::string CurrentSaveDir();
  // Skip and Re-get act only while a request is open; the change of state
  // and the abort happen under the fetcher's request lock, so a late command
  // never reaches the next URL.
  void InterruptOpenRequest(int state);
  // The worker's side of ApplySettingsBeforeNextUrl.
  void TakeEditedSettings();
  // What TimerTick needs of the settings, published for the UI thread.
  void PublishStallSettings();

  CrawlJob& m_job;
  CrawlView& m_view;
  const platform::Clock& m_clock;
  std::function<std::string()> m_urlText;
  Fetcher m_fetcher;

  std::atomic<bool> m_running{false};
  std::atomic<bool> m_closeAfterCrawl{false};
  std::atomic<int> m_lastResult{UI_IDLE};
  // Set by an additional download while a crawl runs, cleared by the worker
  // each time it looks at the queue.
  std::atomic<bool> m_additionPending{false};
  std::function<void(int ms)> m_sleepOverride;

  // Worker threads are detached; this count lets the destructor and
  // WaitForWorker wait for them to leave.
  std::mutex m_workerMutex;
  std::condition_variable m_workerDone;
  int m_activeWorkers = 0;                // guarded by m_workerMutex
  std::condition_variable m_wakeSleeper;  // Stop cuts a wait short

  // The stall rule's rate window (UI thread only): the transfer it belongs
  // to, when it began and the bytes received then.
  uint64_t m_rateAttempt = 0;
  int64_t m_rateStart = 0;
  int m_rateBytes = 0;

  std::mutex m_editMutex;
  std::function<void(Settings&)> m_pendingEdit;  // guarded by m_editMutex
  // The stall rule's settings as the worker last saw them.
  std::atomic<int> m_stallLimit{0};
  std::atomic<bool> m_autoReget{false};

  std::mutex m_saveDirMutex;
  std::string m_publishedSaveDir;  // guarded by m_saveDirMutex
};
