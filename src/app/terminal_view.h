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
#include <mutex>
#include <string>

#include "engine/crawl_view.h"

class TerminalView : public CrawlView {
 public:
  // `out` is usually stderr; `interactive` selects the rewritten line.
  TerminalView(std::FILE* out, bool interactive);

  void SetStatusText(int code) override;
  void SetUiState(int) override {}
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
};

// Code page 932 to UTF-8 for terminal output; undecodable bytes kept.
std::string TerminalText(const std::string& sjis);
