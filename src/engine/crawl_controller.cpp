#include "engine/crawl_controller.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "base/file_helpers.h"
#include "engine/admission.h"
#include "engine/error_record.h"
#include "engine/excluded_links.h"
#include "engine/save_dir.h"
#include "settings/start_time.h"
#include "web/url_model.h"

namespace {

// Texts of the start commands (code page 932).
// URLを入力して下さい
const char kMsgEnterUrl[] = "URL\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2";
// 保存先ディレクトリが作成できません
const char kMsgCannotCreateDir[] =
    "\x95\xdb\x91\xb6\x90\xe6\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a\x82\xaa\x8d\xec"
    "\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// 現在保持されているリスト情報を破棄してもよろしいですか？
const char kMsgDiscardList[] =
    "\x8c\xbb\x8d\xdd\x95\xdb\x8e\x9d\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x83\x8a\x83\x58"
    "\x83\x67\x8f\xee\x95\xf1\x82\xf0\x94\x6a\x8a\xfc\x82\xb5\x82\xc4\x82\xe0\x82\xe6\x82\xeb"
    "\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";

// Below this average rate over the stall time a transfer counts as stalled.
constexpr int64_t kStallFloorBytesPerSecond = 10;

// The shortest URL text the start commands accept is 8 bytes ("http://x").
constexpr size_t kShortestUrlText = 8;

std::string TwoDigitClock(int64_t seconds, bool withHours) {
  if (seconds < 0) seconds = 0;
  char text[32];
  const int s = static_cast<int>(seconds % 60);
  const int m = static_cast<int>((seconds / 60) % 60);
  if (withHours) {
    const int h = static_cast<int>((seconds / 3600) % 24);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", m, s);
  }
  return text;
}

}  // namespace

CrawlController::CrawlController(CrawlJob& job, CrawlView& view, const platform::Clock& clock,
                                 std::function<std::string()> urlText)
    : m_job(job),
      m_view(view),
      m_clock(clock),
      m_urlText(std::move(urlText)),
      m_fetcher(job, view, clock) {
  m_fetcher.SetSleep([this](int ms) { Sleep(ms); });
}

CrawlController::~CrawlController() {
  if (m_running) StopCommand();
  WaitForWorker();
}

void CrawlController::SetSleepForTesting(std::function<void(int ms)> sleep) {
  m_sleepOverride = std::move(sleep);
}

void CrawlController::Sleep(int ms) {
  if (ms <= 0) return;
  if (m_sleepOverride) {
    m_sleepOverride(ms);
    return;
  }
  // A plain wait that Stop cuts short, so a stopped crawl ends promptly.
  std::unique_lock<std::mutex> lock(m_workerMutex);
  m_wakeSleeper.wait_for(lock, std::chrono::milliseconds(ms),
                         [this] { return m_job.crawlState == STATE_STOP; });
}

bool CrawlController::StartCommand(const std::string& editorText, bool confirmDiscard,
                                   bool recordStartTime) {
  if (m_running) return false;
  const bool quiet = m_job.settings.quietMode != 0;
  if (editorText.size() < kShortestUrlText) {
    if (!quiet) m_view.ShowMessage(kMsgEnterUrl);
    return false;
  }
  // Created with its date placeholders replaced, as each start URL will be,
  // so no literal "$year" folder is left on disk.
  const std::string root = ReplaceDatePlaceholders(m_job.settings.s_Directory, m_clock.NowLocal());
  if (!MakeDirectories(root)) {
    if (!quiet) m_view.ShowMessage(kMsgCannotCreateDir);
    return false;
  }
  if (confirmDiscard && !m_job.QueueEmpty()) {
    if (!m_view.AskConfirm(kMsgDiscardList)) return false;
  }
  m_job.ClearRunLists();
  m_job.excludedText.clear();
  m_job.ForgetFetchedPaths();
  m_view.ResetProgress();
  m_view.ClearResultPages();
  m_job.stopRequested = false;
  m_job.ClearQueue();
  m_job.LoadStartList(editorText, ENTRY_START | ENTRY_BASE);
  m_job.startTimeAtResume = false;
  if (recordStartTime) m_job.crawlStartTime = m_clock.NowSeconds();
  StartWorker();
  return true;
}

void CrawlController::ResumeCommand() {
  if (!m_running) StartWorker();
}

void CrawlController::StopCommand() {
  m_job.stopRequested = true;
  m_fetcher.Interrupt(STATE_STOP);
  m_wakeSleeper.notify_all();
}

void CrawlController::SkipCommand() { InterruptOpenRequest(STATE_SKIP); }

void CrawlController::RegetCommand() { InterruptOpenRequest(STATE_REGET); }

void CrawlController::InterruptOpenRequest(int state) { m_fetcher.Interrupt(state); }

bool CrawlController::AdditionalDownloadCommand(const std::string& text) {
  if (text.size() < kShortestUrlText) {
    m_view.ShowMessage(kMsgEnterUrl);
    return false;
  }
  // The worker may be changing saveDir; read the copy it publishes.
  if (!IsDirectory(m_running ? CurrentSaveDir() : m_job.saveDir)) return false;
  m_job.LoadStartList(text, ENTRY_BASE);
  std::atomic_ref<int>(m_job.settings.onePageOnly).store(0);
  if (!m_running) {
    StartWorker();
  } else {
    // The worker may already have seen its queue empty and be finishing;
    // the next timer tick then starts the added URLs itself.
    m_additionPending = true;
  }
  return true;
}

void CrawlController::DownloadSelectedExcluded(const std::string& selection) {
  if (m_running || selection.empty()) return;
  m_job.ClearQueue();
  m_job.LoadStartList(selection, ENTRY_BASE);
  StartWorker();
}

void CrawlController::ApplySettingsBeforeNextUrl(std::function<void(Settings&)> apply) {
  std::lock_guard<std::mutex> guard(m_editMutex);
  m_pendingEdit = std::move(apply);
}

void CrawlController::TakeEditedSettings() {
  std::function<void(Settings&)> apply;
  {
    std::lock_guard<std::mutex> guard(m_editMutex);
    apply = std::move(m_pendingEdit);
    m_pendingEdit = nullptr;
  }
  if (!apply) return;
  Settings& settings = m_job.settings;
  const Settings before = settings;
  apply(settings);
  PublishStallSettings();
  // The session holds the proxy and the cookie: a change needs a new one.
  if (settings.b_useproxy != before.b_useproxy || settings.s_proxyname != before.s_proxyname ||
      settings.b_SendCookie != before.b_SendCookie ||
      settings.s_Cookie_URL != before.s_Cookie_URL ||
      settings.b_Cookie_Data != before.b_Cookie_Data) {
    m_fetcher.OpenSession();
  }
}

void CrawlController::PublishStallSettings() {
  m_stallLimit = m_job.settings.n_RegetSecond;
  m_autoReget = m_job.settings.b_AutoReget != 0;
}

void CrawlController::StartWorker() {
  if (m_running) return;
  if (m_job.startTimeAtResume) {
    m_job.startTimeAtResume = false;
    m_job.crawlStartTime = m_clock.NowSeconds();
    m_job.ForgetFetchedPaths();
  }
  {
    // Edits meant for an earlier crawl are the front end's to apply.
    std::lock_guard<std::mutex> guard(m_editMutex);
    m_pendingEdit = nullptr;
  }
  PublishStallSettings();
  m_fetcher.OpenSession();
  m_view.SetUiState(UI_RUNNING);
  // A Stop that reached the previous crawl after its worker had cleared
  // these must not cut the new one short.
  m_job.crawlState = STATE_RUNNING;
  m_job.stopRequested = false;
  m_running = true;
  // Shown before the worker exists, so a crawl that ends at once cannot
  // have its final caption overwritten by this one.
  m_view.ShowProgressPage();
  m_view.SetStatusText(STATUS_DOWNLOADING);
  PublishSaveDir();
  {
    std::lock_guard<std::mutex> guard(m_workerMutex);
    ++m_activeWorkers;
  }
  std::thread([this] { WorkerMain(); }).detach();
}

void CrawlController::PublishSaveDir() {
  std::lock_guard<std::mutex> guard(m_saveDirMutex);
  m_publishedSaveDir = m_job.saveDir;
}

std::string CrawlController::CurrentSaveDir() {
  std::lock_guard<std::mutex> guard(m_saveDirMutex);
  return m_publishedSaveDir;
}

void CrawlController::WaitForWorker() {
  std::unique_lock<std::mutex> lock(m_workerMutex);
  m_workerDone.wait(lock, [this] { return m_activeWorkers == 0; });
}

void CrawlController::WorkerMain() {
  for (;;) {
    // Cleared before each look at the queue: an addition made after this
    // look leaves it set for TimerTick, one made before it is fetched here.
    m_additionPending = false;
    if (m_job.QueueEmpty() || m_job.crawlState == STATE_STOP) break;
    Step();
  }
  // Read while the crawl still counts as running: once FinishCrawl has
  // cleared m_running, the UI thread may change the settings.
  const bool quiet = m_job.settings.quietMode != 0;
  FinishCrawl();
  if (quiet || m_closeAfterCrawl) m_view.RequestClose();
  std::lock_guard<std::mutex> guard(m_workerMutex);
  --m_activeWorkers;
  m_workerDone.notify_all();
}

void CrawlController::FlushFirstExcluded() {
  std::string link;
  if (m_job.TakeFirstExcluded(link)) AddExcluded(m_job, m_view, link);
}

bool CrawlController::Step() {
  TakeEditedSettings();
  UpdateProgress();
  m_job.ResetPerUrl();
  if (!m_job.PopFront(m_job.current)) return false;
  m_job.fetching = m_job.current;
  const Settings& settings = m_job.settings;
  if (settings.n_Referer == 1 && (m_job.fetching.flags & ENTRY_BASE)) {
    m_job.fetching.referrer = m_job.fetching.url;
  }
  if (m_job.fetching.flags & ENTRY_START) PrepareSaveDir(m_job, m_clock);
  if (m_job.fetching.flags & ENTRY_BASE) {
    if (!PrepareBase(m_job, m_view, m_job.fetching.url)) return false;
  }
  if (!Admit(m_job)) {
    FlushFirstExcluded();
    return false;
  }
  const bool counted = m_fetcher.Fetch();
  m_fetcher.ReleaseRequest();
  PublishSaveDir();  // a start page may have added its title folder
  if (m_job.crawlState == STATE_STOP) return false;
  if (!m_job.QueueEmpty()) {
    const std::string& url = m_job.fetching.url;
    int wait = settings.n_WaitTime;
    if (IsQueryUrl(url)) {
      wait = settings.n_Wait_CGI;
    } else if (IsPageName(url)) {
      wait = settings.n_Wait_HTML;
    }
    Sleep(wait);
  }
  if (counted) ++m_job.fetchedCount;
  UpdateProgress();
  if (!counted) return false;
  std::string link;
  while (m_job.TakeFirstExcluded(link)) AddExcluded(m_job, m_view, link);
  m_view.SetProgressField(ProgressField::Idle, "00:00");
  return m_job.crawlState != STATE_STOP;
}

void CrawlController::FinishCrawl() {
  {
    std::lock_guard<std::mutex> guard(m_editMutex);
    m_pendingEdit = nullptr;
  }
  UpdateProgress();
  m_fetcher.CloseAll();
  m_job.stopRequested = false;
  const bool stopped = m_job.crawlState == STATE_STOP;
  const bool nothingFetched = m_job.fetchedCount <= 0;
  int result = UI_FINISHED;
  if (stopped) result = UI_STOPPED;
  if (nothingFetched) result = UI_NOTHING_FETCHED;
  // Everything the end needs from the job is taken before the crawl stops
  // counting as running: from then on the UI thread may apply edited
  // settings, load a profile or start the next crawl (which reopens the
  // fetcher's session), so this worker touches the job no more.
  const Settings& settings = m_job.settings;
  const bool finished = result == UI_FINISHED;
  const std::string wavePath = finished && settings.b_SoundWave ? settings.s_WaveFile : "";
  const bool playSound = !wavePath.empty() && FileExists(wavePath);
  const bool showMessage = finished && settings.b_ShowMessage;
  const bool shutdown = finished && settings.b_ExitWindows;
  m_lastResult = result;
  m_running = false;

  for (ProgressField field :
       {ProgressField::Url, ProgressField::Bytes, ProgressField::UserAgent, ProgressField::Referer,
        ProgressField::Title, ProgressField::SavePath}) {
    m_view.SetProgressField(field, "-");
  }
  if (stopped) m_view.SetStatusText(STATUS_STOPPED);
  if (nothingFetched) m_view.SetStatusText(STATUS_NOTHING);
  if (finished) m_view.SetStatusText(STATUS_FINISHED);
  m_view.SetUiState(result);
  if (playSound) m_view.PlaySound(wavePath);
  if (showMessage) m_view.ShowFinishMessage();
  if (shutdown) m_view.RunShutdownCountdown();
}

void CrawlController::UpdateProgress() {
  const int remaining = m_job.QueueSize();
  const int fetched = m_job.fetchedCount;
  const int errors = m_job.errorCount;
  const int total = remaining + fetched;
  const int percent = total > 0 ? static_cast<int>(static_cast<int64_t>(fetched) * 100 / total) : 0;
  m_view.ShowCounters(remaining, fetched, errors, percent);
}

void CrawlController::TimerTick() {
  const int64_t now = m_clock.NowSeconds();
  if (!m_running) {
    // URLs added while the last crawl was ending (not one the user stopped).
    if (m_additionPending.exchange(false) && m_lastResult != UI_STOPPED && !m_job.QueueEmpty()) {
      StartWorker();
      return;
    }
    Settings& settings = m_job.settings;
    if (!settings.b_AutoTimer) return;
    const TimedStartDecision decision =
        CheckTimedStart(settings.nAutoStartTime, m_clock.NowLocal());
    settings.nAutoStartTime = decision.newWord;
    if (decision.start) StartCommand(m_urlText ? m_urlText() : std::string(), false, true);
    return;
  }
  m_view.SetProgressField(ProgressField::Elapsed, TwoDigitClock(now - m_job.crawlStartTime, true));
  if (!m_job.transferActive) return;
  const int64_t idle = now - m_job.lastActivity;
  m_view.SetProgressField(ProgressField::Idle, TwoDigitClock(idle, false));
  // The stall measure wraps every hour, as the idle display does.
  const int64_t stalled = idle < 0 ? 0 : idle % 3600;
  // Read from what the worker published: it may be changing the settings.
  const int limit = m_stallLimit;
  // A server that sends a byte now and then keeps the idle time near zero;
  // a transfer that averages less than the floor over the stall time counts
  // as stalled all the same.
  const uint64_t attempt = m_fetcher.attemptSerial();
  const int bytes = m_job.bytesReceived;
  if (attempt != m_rateAttempt || bytes < m_rateBytes) {
    m_rateAttempt = attempt;
    m_rateStart = now;
    m_rateBytes = bytes;
  }
  bool trickle = false;
  const int64_t span = now - m_rateStart;
  if (span > limit) {
    trickle = static_cast<int64_t>(bytes - m_rateBytes) < kStallFloorBytesPerSecond * span;
    m_rateStart = now;
    m_rateBytes = bytes;
  }
  if ((stalled > limit || trickle) && m_autoReget) {
    m_job.lastActivity = now;
    m_rateStart = now;
    m_fetcher.InterruptStalled(m_job.bytesReceived > 0 ? STATE_REGET : STATE_SKIP);
  }
}
