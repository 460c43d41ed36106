// The main window's commands: list files, settings dialogs, the crawl
// commands, the history log and the tools.
#include "base/file_helpers.h"
#include "engine/url_list_io.h"
#include "platform/fs.h"
#include "settings/profiles.h"
#include "ui/ad_rules_dialog.h"
#include "ui/caption_progress.h"
#include "ui/desktop_effects.h"
#include "ui/main_window.h"
#include "ui/progress_page.h"
#include "ui/qt_crawl_view.h"
#include "ui/qt_text.h"
#include "ui/result_pages.h"
#include "ui/settings_dialog.h"
#include "ui/tool_dialogs.h"
#include "ui/url_edit.h"
#include "ui/url_filter_dialog.h"
#include "ui/url_page.h"
#include "ui/url_replace_dialog.h"
#include "ui/user_prompts.h"
#include "ui/version_dialog.h"

namespace {

// How long the note about a missing sound player stays in the status bar.
constexpr int kSoundNoticeMs = 30000;

// dir + "/" + name; empty for an empty directory, so a log is never looked
// for at the root of the file system by accident.
std::string InDirectory(const std::string& dir, const std::string& name) {
  if (dir.empty()) return std::string();
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A dialog's settings onto the live ones. Only what the dialogs edit (the
// crawl options and the rule lists) is taken; the profile list, the window
// state, the run-time members and the two strings the crawl itself writes
// stay as they are.
void ApplyEditedSettings(Settings& live, const Settings& edited) {
  const Settings kept = live;
  live = edited;
  live.onePageOnly = kept.onePageOnly;
  live.quietMode = kept.quietMode;
  live.authScope = kept.authScope;
  live.s_last_htmllog = kept.s_last_htmllog;
  live.programDir = kept.programDir;
  live.screenSize = kept.screenSize;
  live.l_ini_list = kept.l_ini_list;
  live.n_select_ini = kept.n_select_ini;
  live.s_Tab_URL = kept.s_Tab_URL;
  live.n_x_pos = kept.n_x_pos;
  live.n_y_pos = kept.n_y_pos;
  live.n_x_size = kept.n_x_size;
  live.n_y_size = kept.n_y_size;
  live.b_Maxmized = kept.b_Maxmized;
}

}  // namespace

// ---- Settings that dialogs edit -------------------------------------------

void MainWindow::SnapshotSettings() {
  if (m_controller && !m_controller->running()) m_settingsBeforeCrawl = m_job->settings;
}

Settings MainWindow::EditableSettings() const {
  if (m_pendingSettings) return *m_pendingSettings;
  if (m_controller && m_controller->running()) return m_settingsBeforeCrawl;
  return m_job->settings;
}

void MainWindow::CommitEditedSettings(const Settings& edited) {
  if (m_controller && m_controller->running()) {
    // The worker takes the edits before its next URL; should the crawl end
    // first, SetUiState applies them here (applying them twice changes
    // nothing).
    m_pendingSettings = edited;
    m_controller->ApplySettingsBeforeNextUrl(
        [edited](Settings& live) { ApplyEditedSettings(live, edited); });
    return;
  }
  m_pendingSettings.reset();
  ApplyEditedSettings(m_job->settings, edited);
  update();
}

void MainWindow::SaveSettingsNow() {
  if (m_finalised) return;
  // Written from a copy, never from the record a running worker uses: the
  // settings as the dialogs see them, which include edits held for the
  // crawl's end.
  Settings copy = EditableSettings();
  CaptureWindowState(copy);
  SaveMasterFile(copy);
}

void MainWindow::AddStartUrls(const QStringList& urls) {
  if (urls.isEmpty()) return;
  std::string text = m_urlPage->editor()->Text();
  const size_t end = text.find_last_not_of(" \t\r\n");
  text = end == std::string::npos ? std::string() : text.substr(0, end + 1);
  if (text == "http://") text.clear();
  for (const QString& url : urls) {
    if (!text.empty()) text += "\r\n";
    text += ToCp932(url);
  }
  m_urlPage->editor()->SetText(text);
}

void MainWindow::PlayEndOfCrawlSound(const std::string& wavPath) {
  SoundPlayer& sound = m_services.sound;
  if (sound.PlayWave(wavPath) || sound.PlayerAvailable() || m_soundProblemReported) return;
  m_soundProblemReported = true;
  m_statusBar->showMessage(
      QStringLiteral("音を鳴らせません: 再生用のプログラム (pw-play, paplay, aplay) が"
                     "見つかりません。pipewire-bin か alsa-utils を入れてください。"),
      kSoundNoticeMs);
}

void MainWindow::ApplyPendingSettings() {
  if (!m_pendingSettings) return;
  if (m_controller && m_controller->running()) return;
  ApplyEditedSettings(m_job->settings, *m_pendingSettings);
  m_pendingSettings.reset();
  update();
}

std::string MainWindow::SafeSaveDir() const {
  if (m_controller && m_controller->running()) return m_crawlSaveDir;
  return m_job->saveDir;
}

std::string MainWindow::SafeLastHtmlLog() const {
  if (m_controller && m_controller->running()) return m_crawlLastHtmlLog;
  return m_job->settings.s_last_htmllog;
}

// ---- List files -------------------------------------------------------------

void MainWindow::OnSaveList() {
  if (!m_controller || m_controller->running()) return;
  const std::string path = m_services.prompts.AskSaveListPath(this);
  if (path.empty()) return;
  const std::string editorText = m_urlPage->editor()->Text();
  m_job->settings.s_Tab_URL = editorText;
  // The queue exists nowhere else: a failed write must not pass unnoticed.
  if (!SaveUrlList(*m_job, editorText, path)) {
    m_services.prompts.ShowMessage(this, QStringLiteral("リストを保存できませんでした"));
  }
}

void MainWindow::OnOpenList() {
  if (!m_controller || m_controller->running()) return;
  const std::string path = m_services.prompts.AskOpenListPath(this);
  // A timed start may have begun while the file dialog was open.
  if (path.empty() || m_controller->running()) return;
  UrlListProblem problem = UrlListProblem::kNone;
  if (!OpenUrlList(*m_job, path, &problem)) {
    // A file that cannot be used changes nothing; say why, except for one
    // that cannot be read at all (the dialog only offers existing files).
    if (problem == UrlListProblem::kTooLarge) {
      m_services.prompts.ShowMessage(this, QStringLiteral("リストファイルが大きすぎます"));
    } else if (problem == UrlListProblem::kBadSaveDir) {
      m_services.prompts.ShowMessage(
          this, QStringLiteral("リストファイルの保存先ディレクトリが絶対パスではありません"));
    }
    return;
  }
  m_urlPage->editor()->SetText(m_job->settings.s_Tab_URL);
  m_progressPage->SetCounters(m_job->QueueSize(), m_job->fetchedCount, m_job->errorCount);
  NoteCrawlPaths(m_job->saveDir, m_job->settings.s_last_htmllog);
  SetUiState(UI_STOPPED);
}

// ---- Settings dialogs -------------------------------------------------------

void MainWindow::OnFetchSettings() {
  Settings copy = EditableSettings();
  SettingsDialog dialog(copy, this);
  dialog.SetSoundPlayer(&m_services.sound);
  dialog.SetUserPrompts(&m_services.prompts);
  if (dialog.exec() == QDialog::Accepted) CommitEditedSettings(copy);
}

void MainWindow::OnUrlFilter() {
  Settings copy = EditableSettings();
  UrlFilterDialog dialog(copy, this);
  if (dialog.exec() == QDialog::Accepted) CommitEditedSettings(copy);
}

void MainWindow::OnUrlReplace() {
  Settings copy = EditableSettings();
  UrlReplaceDialog dialog(copy, this);
  if (dialog.exec() == QDialog::Accepted) CommitEditedSettings(copy);
}

void MainWindow::OnAdRules() {
  Settings copy = EditableSettings();
  AdRulesDialog dialog(copy, this);
  if (dialog.exec() == QDialog::Accepted) CommitEditedSettings(copy);
}

void MainWindow::OnVersion() {
  VersionDialog dialog(this);
  dialog.exec();
}

// ---- Crawl commands ---------------------------------------------------------

void MainWindow::StartCrawl(int onePageOnly) {
  if (!m_controller || m_controller->running()) return;
  SnapshotSettings();
  m_job->settings.onePageOnly = onePageOnly;
  m_controller->StartCommand(m_urlPage->editor()->Text(), true, true);
}

void MainWindow::OnStart() { StartCrawl(0); }

void MainWindow::OnOnePage() { StartCrawl(1); }

void MainWindow::OnStop() {
  if (m_controller) m_controller->StopCommand();
}

void MainWindow::OnResume() {
  if (!m_controller || m_controller->running()) return;
  SnapshotSettings();
  m_controller->ResumeCommand();
}

void MainWindow::OnSkip() {
  if (m_controller) m_controller->SkipCommand();
}

void MainWindow::OnReget() {
  if (m_controller) m_controller->RegetCommand();
}

void MainWindow::OnDownloadSelectedExcluded() {
  if (!m_controller || m_controller->running()) return;
  const std::string selection = m_excludedPage->SelectedText();
  if (selection.empty()) return;
  SnapshotSettings();
  m_controller->DownloadSelectedExcluded(selection);
}

void MainWindow::OnAdditionalStart(const std::string& text) {
  if (!m_controller) return;
  SnapshotSettings();
  m_controller->AdditionalDownloadCommand(text);
}

// ---- History log and tools --------------------------------------------------

std::string MainWindow::HistoryLogToShow() const {
  const Settings& settings = m_job->settings;
  std::string path = SafeLastHtmlLog();
  if (path.empty() || !platform::fs::Exists(path)) {
    if (settings.b_log_exe_dir) {
      path = InDirectory(settings.programDir, settings.s_LogName);
    } else if (settings.b_log_save_dir) {
      path = InDirectory(SafeSaveDir(), settings.s_LogName);
    } else {
      return std::string();
    }
  }
  if (path.empty() || !platform::fs::Exists(path)) return std::string();
  return path;
}

std::string MainWindow::HistoryLogToRepair() const {
  const std::string last = SafeLastHtmlLog();
  if (!last.empty() && platform::fs::Exists(last)) return last;
  return InDirectory(m_job->settings.programDir, m_job->settings.s_LogName);
}

void MainWindow::OnShowHistory() {
  const std::string path = HistoryLogToShow();
  if (!path.empty()) m_services.opener.Open(path);
}

namespace {

// The tools read the job's settings and save directory. During a crawl they
// get a private job instead, so they never read strings the worker writes.
template <typename Run>
void WithToolJob(CrawlJob& live, bool running, const Settings& settings, const std::string& saveDir,
                 const platform::Clock& clock, Run run) {
  if (!running) {
    run(live);
    return;
  }
  CrawlJob copy(clock);
  copy.settings = settings;
  copy.saveDir = saveDir;
  run(copy);
}

}  // namespace

void MainWindow::OnRepairHistory() {
  const bool running = m_controller && m_controller->running();
  const std::string initial = HistoryLogToRepair();
  WithToolJob(*m_job, running, EditableSettings(), SafeSaveDir(), m_services.clock,
              [&](CrawlJob& job) { ShowLogRepairDialog(this, job, initial); });
}

void MainWindow::OnReferenceHtml() {
  const bool running = m_controller && m_controller->running();
  WithToolJob(*m_job, running, EditableSettings(), SafeSaveDir(), m_services.clock,
              [&](CrawlJob& job) { ShowReferenceHtmlDialog(this, job); });
}

void MainWindow::OnLinkViewer() {
  const bool running = m_controller && m_controller->running();
  WithToolJob(*m_job, running, EditableSettings(), SafeSaveDir(), m_services.clock,
              [&](CrawlJob& job) { ShowLinkViewerDialog(this, job); });
}

void MainWindow::OnLocalAdRemoval() {
  const bool running = m_controller && m_controller->running();
  const Settings settings = EditableSettings();
  const StringList rules = settings.l_CM_Del;
  WithToolJob(*m_job, running, settings, SafeSaveDir(), m_services.clock,
              [&](CrawlJob& job) { ShowLocalAdRemovalDialog(this, job, rules); });
}
