// The window's CrawlView: the one place where the crawl worker's calls cross
// to the GUI thread. Every worker call is re-posted to the GUI thread as a
// queued call on this object, in the order it was made, so the worker never
// touches a widget and the GUI thread never waits for the worker. The
// end-of-crawl message and countdown block the worker (a blocking queued
// call) until the user has answered.
//
// Calls the GUI thread makes itself (the start commands) first deliver
// whatever is still queued — a finished crawl's last words — and then act at
// once, so neither can overtake the other: a new crawl's worker, started
// after such a call, can only post behind it.
//
// Progress fields and counters arrive far more often than a screen can
// show them; they are gathered into one pending update that is posted once
// and carries the latest values, with a reset kept in its place.
//
// Detach() (the window is closing) turns every later delivery into nothing
// and releases blocking calls at once, so the engine can be shut down
// without the GUI having to serve it.
//
// Threads: the CrawlView methods may be called from any thread; the object
// lives on the GUI thread. The window and the job must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "engine/crawl_job.h"
#include "engine/crawl_view.h"

class MainWindow;

class QtCrawlView : public QObject, public CrawlView {
  Q_OBJECT

 public:
  QtCrawlView(MainWindow& window, const CrawlJob& job);

  void SetStatusText(int code) override;
  void SetUiState(int state) override;
  void ShowProgressPage() override;
  void ResetProgress() override;
  void SetProgressField(ProgressField field, const std::string& text) override;
  void ShowCounters(int remaining, int fetched, int errors, int percent) override;
  void ClearResultPages() override;
  void AddErrorLine(const std::string& line, bool clearFirst) override;
  void AddExcludedLine(const std::string& link, bool clearFirst) override;
  void AddToSiteTree(const std::string& path, int size) override;
  void ShowMessage(const std::string& text) override;
  bool AskConfirm(const std::string& text) override;
  void PlaySound(const std::string& wavPath) override;
  void ShowFinishMessage() override;
  void RunShutdownCountdown() override;
  void RequestClose() override;

  // From now on nothing reaches the window; blocking calls return at once.
  // GUI thread.
  void Detach();
  // Delivers what is still queued for this object and returns when no
  // worker waits in a blocking call any more. Call after Detach, before the
  // controller waits for its worker. GUI thread.
  void DrainBlockingCalls();
  int blockingCallsPending() const { return m_blockingCalls; }

 private:
  struct Counters {
    int remaining = 0, fetched = 0, errors = 0, percent = 0;
  };
  // One pending progress update: a reset first when asked, then the latest
  // value of each field, then the latest counters.
  struct ProgressBatch {
    bool reset = false;
    std::map<ProgressField, QString> fields;
    std::optional<Counters> counters;
  };

  bool OnGuiThread() const;
  // Delivers what is queued for this object now (GUI thread).
  void FlushQueued();
  void Post(std::function<void()> call);
  void RunBlocking(const std::function<void()>& call);
  // Adds to the pending progress update, posting it when none is queued.
  void UpdateBatch(const std::function<void(ProgressBatch&)>& change);
  void DeliverBatch();
  // The worker's save directory and last history log, read by the worker
  // while its crawl runs (it alone writes them then). At a crawl's end the
  // GUI thread reads them instead (SetUiState).
  void NotePaths();

  MainWindow& m_window;
  const CrawlJob& m_job;
  std::atomic<bool> m_detached{false};
  std::atomic<int> m_blockingCalls{0};
  // Qt orders a queued call before its delivery, and a blocking call's run
  // before its return, with locks a race checker cannot see (Qt is not
  // built with it). Each hand-over is released on one side and acquired on
  // the other through this counter, so the checker sees that order too; the
  // count itself means nothing.
  std::atomic<unsigned> m_handOvers{0};

  std::mutex m_batchMutex;
  ProgressBatch m_batch;       // guarded by m_batchMutex
  bool m_batchPosted = false;  // guarded by m_batchMutex
};
