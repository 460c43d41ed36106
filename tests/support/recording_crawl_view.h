// A CrawlView that records every call, for engine tests. Thread-safe, since
// the worker and the test thread both use it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/crawl_view.h"

class RecordingCrawlView : public CrawlView {
 public:
  // One ShowCounters call, stored in AllCounters in call order.
  struct Counters {
    int remaining = 0, fetched = 0, errors = 0, percent = 0;
  };

  // Recorded twice: as "status:<code>" in the call log and as the bare code in statusTexts.
  void SetStatusText(int code) override {
    Note("status", std::to_string(code), &statusTexts, code);
  }
  void SetUiState(int state) override {
    Note("ui", std::to_string(state), &uiStates, state);
    if (onUiState) onUiState(state);
  }
  void ShowProgressPage() override { Note("progress-page", ""); }
  // Empties only the current field map; fieldHistory keeps every SetProgressField ever made.
  void ResetProgress() override {
    std::lock_guard<std::mutex> g(m_mutex);
    calls.push_back("reset-progress");
    fields.clear();
  }
  void SetProgressField(ProgressField field, const std::string& text) override {
    std::lock_guard<std::mutex> g(m_mutex);
    fields[field] = text;
    fieldHistory.emplace_back(field, text);
  }
  // The callback runs after the lock is released. Because std::mutex is not recursive, this lets
  // it call the copy accessors without deadlocking.
  void ShowCounters(int remaining, int fetched, int errors, int percent) override {
    {
      std::lock_guard<std::mutex> g(m_mutex);
      counters.push_back({remaining, fetched, errors, percent});
    }
    if (onCounters) onCounters(remaining);
  }
  // Clears the error, excluded and site-tree pages but leaves the call log, messages and
  // questions.
  void ClearResultPages() override {
    std::lock_guard<std::mutex> g(m_mutex);
    calls.push_back("clear-results");
    errorLines.clear();
    excludedLines.clear();
    siteTree.clear();
  }
  // With clearFirst the page is replaced by this one line.
  void AddErrorLine(const std::string& line, bool clearFirst) override {
    std::lock_guard<std::mutex> g(m_mutex);
    if (clearFirst) errorLines.clear();
    errorLines.push_back(line);
  }
  void AddExcludedLine(const std::string& link, bool clearFirst) override {
    std::lock_guard<std::mutex> g(m_mutex);
    if (clearFirst) excludedLines.clear();
    excludedLines.push_back(link);
  }
  void AddToSiteTree(const std::string& path, int size) override {
    std::lock_guard<std::mutex> g(m_mutex);
    siteTree.emplace_back(path, size);
  }
  void ShowMessage(const std::string& text) override { Note("message", text, &messages, text); }
  // Records the question and returns whatever confirmAnswer holds at that moment.
  bool AskConfirm(const std::string& text) override {
    Note("confirm", text, &questions, text);
    return confirmAnswer;
  }
  void PlaySound(const std::string& wavPath) override { Note("sound", wavPath); }
  void ShowFinishMessage() override { Note("finish-message", ""); }
  void RunShutdownCountdown() override { Note("shutdown", ""); }
  void RequestClose() override { Note("close", ""); }

  // Copies, taken under the lock.
  std::vector<std::string> Calls() const { return Locked(calls); }
  std::vector<std::string> ErrorLines() const { return Locked(errorLines); }
  std::vector<std::string> ExcludedLines() const { return Locked(excludedLines); }
  std::vector<std::pair<std::string, int>> SiteTree() const { return Locked(siteTree); }
  std::vector<int> UiStates() const { return Locked(uiStates); }
  std::vector<int> StatusTexts() const { return Locked(statusTexts); }
  // An empty string for a field never set or cleared by ResetProgress.
  std::string Field(ProgressField f) const {
    std::lock_guard<std::mutex> g(m_mutex);
    auto it = fields.find(f);
    return it == fields.end() ? std::string() : it->second;
  }
  std::vector<std::pair<ProgressField, std::string>> FieldHistory() const {
    return Locked(fieldHistory);
  }
  std::vector<Counters> AllCounters() const { return Locked(counters); }

  bool confirmAnswer = true;
  // Runs after each SetUiState on the calling thread (the worker announces
  // a crawl's end); set it before the crawl starts.
  std::function<void(int state)> onUiState;
  // Called (outside the lock) after each counter update, with the remaining
  // count, on the thread that made it.
  std::function<void(int remaining)> onCounters;

  // Recorded calls; read them through the copies above while a worker runs.
  std::vector<std::string> calls;
  std::vector<std::string> errorLines;
  std::vector<std::string> excludedLines;
  std::vector<std::pair<std::string, int>> siteTree;
  std::vector<int> uiStates;
  std::vector<int> statusTexts;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::map<ProgressField, std::string> fields;
  std::vector<std::pair<ProgressField, std::string>> fieldHistory;
  std::vector<Counters> counters;

 private:
  // Returns a copy made under the lock, so the caller can read it while the worker keeps
  // appending.
  template <typename T>
  T Locked(const T& value) const {
    std::lock_guard<std::mutex> g(m_mutex);
    return value;
  }
  // Call-log entry as "name" when the argument is empty, or as "name:arg" otherwise.
  void Note(const std::string& name, const std::string& arg) {
    std::lock_guard<std::mutex> g(m_mutex);
    calls.push_back(arg.empty() ? name : name + ":" + arg);
  }
  template <typename V, typename T>
  void Note(const std::string& name, const std::string& arg, V* list, const T& value) {
    std::lock_guard<std::mutex> g(m_mutex);
    calls.push_back(name + ":" + arg);
    list->push_back(value);
  }

  // Mutable so the const accessors can lock it.
  mutable std::mutex m_mutex;
};
