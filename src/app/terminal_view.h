// The crawl's view on a terminal: progress and error lines on standard
// error. On a terminal the progress is one line rewritten in place
// (remaining, fetched, errors, the current URL and its bytes); otherwise one
// line per saved file. Error lines are printed as the error tab shows them.
// Text is converted from code page 932 to UTF-8 for output.
//
// The end-of-crawl actions (sound, message box, power-off) need a desktop
// and are not run here. Thread-safe: the worker and the main thread both
// call it.
#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "engine/crawl_view.h"

class TerminalView : public CrawlView {
 public:
  // `out` is usually stderr; `interactive` selects the rewritten line.
  TerminalView(std::FILE* out, bool interactive);

  void SetStatusText(int code) override;
  // A state other than "running" ends the crawl: `crawlEnded` is called.
  void SetUiState(int state) override;
  void ShowProgressPage() override {}
  void ResetProgress() override;
  void SetProgressField(ProgressField field, const std::string& text) override;
  void ShowCounters(int remaining, int fetched, int errors, int percent) override;
  void ClearResultPages() override {}
  void AddErrorLine(const std::string& line, bool clearFirst) override;
  void AddExcludedLine(const std::string&, bool) override {}
  void AddToSiteTree(const std::string& path, int size) override;
  void ShowMessage(const std::string& text) override;
  bool AskConfirm(const std::string&) override { return true; }
  void PlaySound(const std::string&) override {}
  void ShowFinishMessage() override {}
  void RunShutdownCountdown() override {}
  void RequestClose() override {}

  // Called (on the worker thread) when the crawl has ended, so the main
  // loop can return at once instead of at its next look. Set before the
  // crawl starts.
  void SetCrawlEndedHandler(std::function<void()> crawlEnded) {
    m_crawlEnded = std::move(crawlEnded);
  }

  // Ends the rewritten line so the next output starts on a fresh line.
  void FinishLine();

 private:
  void PrintLine(const std::string& utf8);  // a whole line, clearing the status line
  void RedrawStatus();

  std::FILE* m_out;
  bool m_interactive;
  std::mutex m_mutex;
  int m_remaining = 0, m_fetched = 0, m_errors = 0;
  std::string m_url;    // UTF-8
  std::string m_bytes;  // UTF-8
  bool m_statusShown = false;
  std::function<void()> m_crawlEnded;
};

// Code page 932 to UTF-8 for terminal output; undecodable bytes kept.
std::string TerminalText(const std::string& sjis);

// The longest start of the UTF-8 text that fills at most `columns` terminal
// columns, wide (East Asian) characters taking two. A character is never cut
// in half.
std::string CutToColumns(const std::string& utf8, int columns);
