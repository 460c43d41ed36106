#include "app/cli_crawl.h"

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "app/terminal_view.h"
#include "engine/crawl_controller.h"
#include "engine/crawl_job.h"
#include "engine/save_dir.h"
#include "engine/url_list_io.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/http_client.h"
#include "platform/program_dir.h"
#include "settings/profiles.h"

namespace {

// The main loop looks at the crawl this often, so the program ends soon
// after the crawl does; the timer still ticks once a second.
constexpr long kLoopStepMs = 50;
constexpr uint64_t kTimerTickMs = 1000;

// Waits up to one loop step for SIGINT or SIGTERM; true when one arrived.
bool WaitForStopSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  timespec step{0, kLoopStepMs * 1000000L};
  return sigtimedwait(&set, nullptr, &step) > 0;
}

// True when SIGINT or SIGTERM is waiting (they are blocked while the
// program runs); checked while a large URL list file loads.
bool StopSignalPending() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1;
}

}  // namespace

int RunCliCrawl(const CliOptions& options) {
  std::string error;
  const std::string programDir =
      platform::ResolveProgramDir(platform::ProgramDirInputsFromProcess(options.home), error);
  if (programDir.empty()) {
    std::fprintf(stderr, "daveriv-cli: %s\n", TerminalText(error).c_str());
    return kExitRefused;
  }
  platform::HttpGlobalInit();

  const platform::Clock& clock = platform::SystemClock();
  CrawlJob job(clock);
  job.settings.programDir = programDir;
  job.ResetToDefaults();
  LoadMasterFile(job.settings);  // reads only (and migrates an old master file)
  job.settings.quietMode = 1;
  job.settings.onePageOnly = options.onePage ? 1 : 0;
  std::string urlText = options.urls.empty() ? job.settings.s_Tab_URL : JoinUrls(options.urls);

  const bool interactive = isatty(fileno(stderr)) != 0;
  TerminalView view(stderr, interactive);
  CrawlController controller(job, view, clock, [&urlText] { return urlText; });

  if (!options.resumeList.empty()) {
    UrlListProblem problem = UrlListProblem::kNone;
    if (!OpenUrlList(job, options.resumeList, &problem, StopSignalPending)) {
      const std::string list = TerminalText(options.resumeList);
      switch (problem) {
        case UrlListProblem::kTooLarge:
          std::fprintf(stderr, "daveriv-cli: the URL list file %s is too large (over %lld MB)\n",
                       list.c_str(), static_cast<long long>(kMaxUrlListFileBytes >> 20));
          break;
        case UrlListProblem::kStopped:
          std::fprintf(stderr, "daveriv-cli: stopped while reading the URL list file %s\n",
                       list.c_str());
          return ExitStatusForResult(UI_STOPPED);
        case UrlListProblem::kBadSaveDir:
          std::fprintf(stderr,
                       "daveriv-cli: the URL list file %s names a save directory that is not an "
                       "absolute path\n",
                       list.c_str());
          break;
        default:
          std::fprintf(stderr, "daveriv-cli: cannot read the URL list file %s\n", list.c_str());
          break;
      }
      return kExitRefused;
    }
    urlText = job.settings.s_Tab_URL;
    if (job.QueueEmpty()) {
      std::fprintf(stderr, "daveriv-cli: the URL list file %s holds no URL to fetch\n",
                   options.resumeList.c_str());
      return kExitRefused;
    }
    controller.ResumeCommand();
  } else if (!controller.StartCommand(urlText, false, true)) {
    if (urlText.size() < 8) {
      std::fputs("daveriv-cli: no start URL (give one on the command line or in the profile)\n",
                 stderr);
    } else {
      const std::string dir = ReplaceDatePlaceholders(job.settings.s_Directory, clock.NowLocal());
      std::fprintf(stderr, "daveriv-cli: cannot create the save directory %s\n",
                   TerminalText(dir).c_str());
    }
    return kExitRefused;
  }

  bool stoppedBySignal = false;
  uint64_t nextTick = clock.TickMs() + kTimerTickMs;
  while (controller.running()) {
    if (WaitForStopSignal()) {
      if (!stoppedBySignal) {
        stoppedBySignal = true;
        controller.StopCommand();
      }
      continue;
    }
    if (clock.TickMs() >= nextTick) {
      nextTick += kTimerTickMs;
      controller.TimerTick();
    }
  }
  controller.WaitForWorker();
  view.FinishLine();

  const int result = controller.lastResult();
  if (stoppedBySignal && !options.saveList.empty()) {
    if (SaveUrlList(job, urlText, options.saveList)) {
      std::fprintf(stderr, "daveriv-cli: remaining queue saved to %s\n", options.saveList.c_str());
    } else {
      std::fprintf(stderr, "daveriv-cli: cannot write the URL list file %s\n",
                   options.saveList.c_str());
    }
  }
  std::fprintf(stderr, "daveriv-cli: crawl finished: %d fetched, %d errors, %d remaining\n",
               job.fetchedCount.load(), job.errorCount.load(), job.QueueSize());
  return ExitStatusForResult(result);
}
