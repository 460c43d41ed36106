// What the crawl engine shows and asks of its front end: the window, the
// terminal, or a recording fake in tests.
//
// Threads: the worker thread makes every call except ShowMessage and
// AskConfirm, which the start commands make on the UI thread, and the calls
// of commands run on the UI thread (SetUiState, ResetProgress,
// ClearResultPages, ShowProgressPage from StartCommand / StartWorker). An
// implementation that owns widgets must forward worker calls to its own
// thread; ShowFinishMessage and RunShutdownCountdown block the worker until
// the user has answered. None of them may call back into the engine
// synchronously.
#pragma once

#include <cstdint>
#include <string>

// The single-line fields of the progress display.
enum class ProgressField {
  Url,        // the URL being fetched
  Bytes,      // bytes received, or a remark of the fetcher
  Title,      // the page title
  Referer,    // the Referer sent
  UserAgent,  // the User-Agent sent
  SavePath,   // where the file is saved
  Elapsed,    // time since the crawl started, "%H:%M:%S"
  Idle,       // time since the transfer last made progress, "%M:%S"
};

// Status caption codes.
enum StatusText : int {
  STATUS_WAITING = 0,      // "待機中"
  STATUS_FINISHED = 1,     // "ダウンロード終了"
  STATUS_NOTHING = 2,      // "何もダウンロードできませんでした"
  STATUS_STOPPED = 3,      // "ダウンロード停止"
  STATUS_DOWNLOADING = 4,  // "ダウンロード中"
};

// Menu and toolbar states.
enum UiState : int {
  UI_IDLE = 0,
  UI_RUNNING = 3,
  UI_FINISHED = 6,
  UI_NOTHING_FETCHED = 7,
  UI_STOPPED = 9,
};

// The Japanese caption of a status code ("" for an unknown code).
const char* StatusTextCaption(int code);

class CrawlView {
 public:
  virtual ~CrawlView() = default;

  virtual void SetStatusText(int code) = 0;
  virtual void SetUiState(int state) = 0;
  // Shows the progress page (a crawl's worker started).
  virtual void ShowProgressPage() = 0;

  // Every progress field back to its value after a reset ("-", "0",
  // "00:00:00", "00:00").
  virtual void ResetProgress() = 0;
  virtual void SetProgressField(ProgressField field, const std::string& text) = 0;
  // The counters of the progress display: remaining entries, files fetched,
  // errors, and the percentage fetched * 100 / (remaining + fetched).
  virtual void ShowCounters(int remaining, int fetched, int errors, int percent) = 0;

  // Empties the error page, the excluded-links page and the site tree.
  virtual void ClearResultPages() = 0;
  // One error line ("message : url[ -> extra]", no line end). With
  // `clearFirst` the error page is emptied before the line is added.
  virtual void AddErrorLine(const std::string& line, bool clearFirst) = 0;
  // One excluded link, already trimmed and not yet listed. With
  // `clearFirst` the excluded-links page is emptied before it is added.
  virtual void AddExcludedLine(const std::string& link, bool clearFirst) = 0;
  // A saved file: its path below the save directory ("/" separators) and
  // its size in bytes.
  virtual void AddToSiteTree(const std::string& path, int size) = 0;

  // Start commands only (UI thread); quiet mode never calls them.
  virtual void ShowMessage(const std::string& text) = 0;
  virtual bool AskConfirm(const std::string& text) = 0;

  // End-of-crawl actions, after a crawl that ended normally.
  virtual void PlaySound(const std::string& wavPath) = 0;
  virtual void ShowFinishMessage() = 0;     // "巡回終わりました。", caption "Daveriv"
  virtual void RunShutdownCountdown() = 0;  // the ten-second countdown

  // Asks the front end to close once the crawl has finished (quiet mode, or
  // the user asked to close during the crawl). Must not block.
  virtual void RequestClose() = 0;
};
