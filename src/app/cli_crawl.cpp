/*
 * Runs one command-line crawl from settings to exit status. It loads the profile into a CrawlJob
 * and either opens a URL list and resumes its queue, or starts from the command-line or profile
 * URLs. The main thread then loops in CrawlWaiter::Wait: the first stop signal becomes
 * StopCommand, and once a second the loop calls TimerTick. The worker reports the crawl's end
 * through the view's handler, which writes the eventfd. When the controller stops running, the
 * function waits for the worker, saves the remaining queue if a signal caused the stop, prints the
 * counts and maps the last result to an exit status.
 */
#include "app/cli_crawl.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "app/cli_language.h"
#include "app/cli_profile.h"
#include "app/cli_program_dir.h"
#include "app/terminal_view.h"
#include "engine/crawl_controller.h"
#include "engine/crawl_job.h"
#include "engine/save_dir.h"
#include "engine/url_list_io.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/http_client.h"
#include "settings/profiles.h"

namespace {

// Period of TimerTick. nextTick advances by this step rather than from the current time, so a late
// wake makes the next waits zero until the ticks catch up.
constexpr uint64_t kTimerTickMs = 1000;

// What the main loop waits on: SIGINT and SIGTERM (blocked in every thread
// and read here through a signalfd), and the end of the crawl, which the
// worker announces on an eventfd. The loop returns the moment the crawl
// ends, and wakes otherwise only for the one-second timer.
class CrawlWaiter {
 public:
  // This set must match the one main blocks: a signalfd only receives blocked signals. If either
  // call fails, its descriptor stays -1, poll ignores negative descriptors, and that source simply
  // never wakes the loop.
  CrawlWaiter() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    m_signals = signalfd(-1, &set, SFD_CLOEXEC);
    m_ended = eventfd(0, EFD_CLOEXEC);
  }
  ~CrawlWaiter() {
    if (m_signals >= 0) close(m_signals);
    if (m_ended >= 0) close(m_ended);
  }
  CrawlWaiter(const CrawlWaiter&) = delete;
  CrawlWaiter& operator=(const CrawlWaiter&) = delete;

  // Worker thread: the crawl has ended.
  void NoteEnded() {
    // Each write adds to the eventfd counter, so several ends before one read still give a single
    // readable event, and the read resets it.
    const uint64_t one = 1;
    if (m_ended >= 0 && write(m_ended, &one, sizeof one) < 0) {
      // Nothing to do: the main loop still sees the end at its next tick.
    }
  }

  enum class Wake { Timeout, Signal, Ended };
  // Waits up to `ms` for a stop signal or the end of the crawl.
  Wake Wait(uint64_t ms) {
    pollfd fds[2] = {{m_signals, POLLIN, 0}, {m_ended, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(ms));
    // Zero means the wait timed out. A negative value is an error such as EINTR. Both are reported
    // as Timeout, and the caller rereads the clock anyway.
    if (ready <= 0) return Wake::Timeout;
    // The signal is checked first, so when both are ready a Signal is returned and the eventfd
    // stays readable for the next Wait.
    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info;
      if (read(m_signals, &info, sizeof info) > 0) return Wake::Signal;
    }
    if (fds[1].revents & POLLIN) {
      uint64_t count = 0;
      if (read(m_ended, &count, sizeof count) > 0) return Wake::Ended;
    }
    return Wake::Timeout;
  }

 private:
  // Stays -1 if its creating call failed; the destructor closes only valid descriptors.
  int m_signals = -1;
  int m_ended = -1;
};

// True when SIGINT or SIGTERM is waiting (they are blocked while the
// program runs); checked while a large URL list file loads.
bool StopSignalPending() {
  sigset_t pending;
  // Looking at the pending set does not consume the signal.
  if (sigpending(&pending) != 0) return false;
  return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1;
}

}  // namespace

int RunCliCrawl(const CliOptions& options) {
  const std::string programDir = CliProgramDir(options.home, stderr);
  // CliProgramDir has already printed its reason; an empty result means there is no directory to
  // work in.
  if (programDir.empty()) return kExitRefused;
  std::string error;
  platform::HttpGlobalInit();

  const platform::Clock& clock = platform::SystemClock();
  CrawlJob job(clock);
  job.settings.programDir = programDir;
  job.ResetToDefaults();
  // Reads only (and migrates an old master file); --set changes stay in memory.
  if (!LoadCliProfile(job.settings, options.profile, options.sets, error)) {
    std::fprintf(stderr, "daveriv-cli: %s\n", error.c_str());
    return kExitUsage;
  }
  job.settings.quietMode = 1;
  job.settings.onePageOnly = options.onePage ? 1 : 0;
  // Command-line URLs replace the profile's URL text, joined with CRLF line breaks.
  std::string urlText = options.urls.empty() ? job.settings.s_Tab_URL : JoinUrls(options.urls);

  const bool interactive = isatty(fileno(stderr)) != 0;
  TerminalView view(stderr, interactive);
  CrawlWaiter waiter;
  // The handler runs on the worker thread. It only writes the eventfd, so the main loop returns
  // from poll at once instead of at its next tick.
  view.SetCrawlEndedHandler([&waiter] { waiter.NoteEnded(); });
  // The lambda reads urlText by reference, so the controller sees the list's URL text assigned
  // after a resume.
  CrawlController controller(job, view, clock, [&urlText] { return urlText; });

  if (!options.resumeList.empty()) {
    UrlListProblem problem = UrlListProblem::kNone;
    // StopSignalPending lets the loader give up on a large file when a stop signal is waiting.
    if (!OpenUrlList(job, options.resumeList, &problem, StopSignalPending)) {
      const std::string list = TerminalText(options.resumeList);
      switch (problem) {
        case UrlListProblem::kTooLarge:
          std::fprintf(stderr,
                       Say("daveriv-cli: the URL list file %s is too large (over %lld MB)\n",
                           "daveriv-cli: URL リストファイル %s が大きすぎます (%lld MB 超)\n"),
                       list.c_str(), static_cast<long long>(kMaxUrlListFileBytes >> 20));
          break;
        case UrlListProblem::kStopped:
          std::fprintf(stderr,
                       Say("daveriv-cli: stopped while reading the URL list file %s\n",
                           "daveriv-cli: URL リストファイル %s の読み込み中に中止しました\n"),
                       list.c_str());
          // A stop during loading exits as stopped; every other problem falls through to
          // kExitRefused.
          return ExitStatusForResult(UI_STOPPED);
        case UrlListProblem::kBadSaveDir:
          std::fprintf(stderr,
                       Say("daveriv-cli: the URL list file %s names a save directory that is not "
                           "an absolute path\n",
                           "daveriv-cli: URL リストファイル %s の保存先が絶対パスではありません\n"),
                       list.c_str());
          break;
        default:
          std::fprintf(stderr,
                       Say("daveriv-cli: cannot read the URL list file %s\n",
                           "daveriv-cli: URL リストファイル %s を読めません\n"),
                       list.c_str());
          break;
      }
      return kExitRefused;
    }
    // From here urlText holds the list's URL text, which SaveUrlList writes back after a stop.
    urlText = job.settings.s_Tab_URL;
    if (job.QueueEmpty()) {
      std::fprintf(stderr, "daveriv-cli: %s%s\n",
                   Say("the URL list file holds no URL to fetch: ",
                       "URL リストファイルに取得する URL がありません: "),
                   options.resumeList.c_str());
      return kExitRefused;
    }
    controller.ResumeCommand();
  } else if (!controller.StartCommand(urlText, false, true)) {
    if (urlText.size() < 8) {
      std::fprintf(stderr, "daveriv-cli: %s\n",
                   Say("no start URL (give one on the command line or in the profile)",
                       "開始 URL がありません (コマンドラインかプロファイルで指定してください)"));
    } else {
      // The directory is shown with its date placeholders filled in for now, the path the start
      // would have tried.
      const std::string dir = ReplaceDatePlaceholders(job.settings.s_Directory, clock.NowLocal());
      std::fprintf(stderr, "daveriv-cli: %s%s\n",
                   Say("cannot create the save directory ", "保存先のディレクトリを作れません: "),
                   TerminalText(dir).c_str());
    }
    return kExitRefused;
  }

  bool stoppedBySignal = false;
  uint64_t nextTick = clock.TickMs() + kTimerTickMs;
  while (controller.running()) {
    const uint64_t now = clock.TickMs();
    // An overdue tick gives a zero wait, so poll only checks the descriptors and returns.
    const CrawlWaiter::Wake wake = waiter.Wait(nextTick > now ? nextTick - now : 0);
    // Only the first signal stops the crawl; later ones are read and ignored while the stop
    // proceeds.
    if (wake == CrawlWaiter::Wake::Signal && !stoppedBySignal) {
      stoppedBySignal = true;
      controller.StopCommand();
    }
    // The clock is reread because Wait may return early for a signal.
    if (clock.TickMs() >= nextTick) {
      nextTick += kTimerTickMs;
      controller.TimerTick();
    }
  }
  // Waiting for the worker before reading results and counts means they are final.
  controller.WaitForWorker();
  view.FinishLine();

  const int result = controller.lastResult();
  // The list is saved only after a signal stop; a crawl that ends on its own leaves no list.
  if (stoppedBySignal && !options.saveList.empty()) {
    if (SaveUrlList(job, urlText, options.saveList)) {
      std::fprintf(stderr, "daveriv-cli: %s%s\n",
                   Say("remaining queue saved to ", "残りの URL を保存しました: "),
                   options.saveList.c_str());
    } else {
      std::fprintf(stderr, "daveriv-cli: %s%s\n",
                   Say("cannot write the URL list file ", "URL リストファイルを書けません: "),
                   options.saveList.c_str());
    }
  }
  std::fprintf(stderr,
               Say("daveriv-cli: crawl finished: %d fetched, %d errors, %d remaining\n",
                   "daveriv-cli: 取得終了: 取得 %d、エラー %d、残り %d\n"),
               job.fetchedCount.load(), job.errorCount.load(), job.QueueSize());
  return ExitStatusForResult(result);
}
