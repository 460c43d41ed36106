// A crawl against loopback servers: a job whose program directory and save
// directory are a fresh temporary tree, a recording view, and a controller
// whose waits between URLs are skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/crawl_controller.h"
#include "engine/crawl_job.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/http_client.h"
#include "support/recording_crawl_view.h"
#include "support/temp_dir.h"

namespace itest {

class CrawlFixture : public ::testing::Test {
 protected:
  explicit CrawlFixture(const platform::Clock& clock = platform::SystemClock()) : m_clock(clock) {}

  void SetUp() override {
    platform::HttpGlobalInit();
    job = std::make_unique<CrawlJob>(m_clock);
    job->settings.programDir = dir.path() + "/";
    job->ResetToDefaults();
    Settings& s = job->settings;
    s.s_Directory = dir.path() + "/save/";
    s.b_MakeTitleDir = 0;
    s.n_WaitTime = 0;
    s.n_Wait_HTML = 0;
    s.n_Wait_CGI = 0;
    controller =
        std::make_unique<CrawlController>(*job, view, m_clock, [] { return std::string(); });
    controller->SetSleepForTesting([](int) {});
  }

  void TearDown() override {
    if (controller) {
      controller->StopCommand();
      controller->WaitForWorker();
    }
  }

  // Starts a crawl of `urls` (one per line) and waits for it to end;
  // returns the final UI state.
  int Crawl(const std::string& urls) {
    if (!controller->StartCommand(urls, false, true)) return -1;
    controller->WaitForWorker();
    return controller->lastResult();
  }

  int Resume() {
    controller->ResumeCommand();
    controller->WaitForWorker();
    return controller->lastResult();
  }

  // The save directory's path of a file, e.g. SavePath("127.0.0.1/a.html").
  std::string SavePath(const std::string& relative) const {
    return dir.path() + "/save/" + relative;
  }

  std::string ReadSaved(const std::string& relative) const {
    std::string bytes;
    platform::fs::ReadWholeFile(SavePath(relative), bytes);
    return bytes;
  }

  bool Saved(const std::string& relative) const {
    return platform::fs::IsRegularFile(SavePath(relative));
  }

  TempDir dir;
  RecordingCrawlView view;
  std::unique_ptr<CrawlJob> job;
  std::unique_ptr<CrawlController> controller;

 private:
  const platform::Clock& m_clock;
};

}  // namespace itest
