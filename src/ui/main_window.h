// The main window (CTvrDlg's role): owns the one CrawlJob, its controller
// and the view that forwards the worker's calls here; hosts the menu, the
// toolbar, the six tab pages and the status bar with its captioned progress
// bar; turns every command into a call on the engine, a dialog or a desktop
// action; and greys commands out by the engine's UI state.
//
// Start-up: defaults, then the master file and the selected profile from the
// program directory; the URL text and the window placement come from the
// profile. With quiet mode (a first argument containing "-start") the crawl
// starts at once, page 1 is shown and the window closes by itself when the
// crawl ends. Closing during a crawl asks first, stops the crawl and closes
// when the worker has finished. The close saves the URL text, the window
// placement and the settings files once.
//
// Settings edited while a crawl runs are kept aside and take effect when the
// crawl ends: the worker reads the live settings without a lock, so they
// never change under it.
//
// GUI thread only. The services must outlive the window.
#pragma once

#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/crawl_controller.h"
#include "engine/crawl_job.h"
#include "platform/clock.h"
#include "settings/settings.h"
#include "ui/command_ids.h"

class QAction;
class QTabWidget;
class QTimer;
class QToolBar;
class CAddUrlPage;
class CErrorPage;
class CExcludedPage;
class CProgressPage;
class CProgressStatusBar;
class CSiteTreePage;
class CUrlPage;
class FileOpener;
class QtCrawlView;
class SoundPlayer;
class UserPrompts;

// The outside effects the window needs.
struct MainWindowServices {
  const platform::Clock& clock;
  UserPrompts& prompts;
  SoundPlayer& sound;
  FileOpener& opener;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `programDir` is the internal form ending in "/".
  MainWindow(const std::string& programDir, bool quietMode, MainWindowServices services,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // ---- The display side of the engine's view (GUI thread) ---------------
  void SetUiState(int code);
  void SetStatusText(int code);
  // Pages 0-5; other numbers are ignored.
  void SelectPage(int index);
  void ShowCounters(int remaining, int fetched, int errors, int percent);
  // The save directory and last history log as the worker last had them.
  void NoteCrawlPaths(const std::string& saveDir, const std::string& lastHtmlLog);

  // ---- For the view and tests -------------------------------------------
  CrawlJob& job() { return *m_job; }
  CrawlController& controller() { return *m_controller; }
  MainWindowServices& services() { return m_services; }
  int uiState() const { return m_uiState; }
  const CommandFlags& flags() const { return m_flags; }
  // Menu items and toolbar buttons by command id; null for an unknown id.
  QAction* action(int id) const;
  QToolBar* toolbar() const { return m_toolbar; }
  QTabWidget* tabs() const { return m_tabs; }
  CProgressStatusBar* progressStatusBar() const { return m_statusBar; }
  CUrlPage* urlPage() const { return m_urlPage; }
  CProgressPage* progressPage() const { return m_progressPage; }
  CSiteTreePage* siteTreePage() const { return m_siteTreePage; }
  CErrorPage* errorPage() const { return m_errorPage; }
  CExcludedPage* excludedPage() const { return m_excludedPage; }
  CAddUrlPage* addUrlPage() const { return m_addUrlPage; }
  // Settings a dialog accepted during the crawl, waiting for its end.
  bool hasPendingSettings() const { return m_pendingSettings.has_value(); }
  // The history log the "show history" command would open ("" for none).
  std::string HistoryLogToShow() const;
  // The path the history-log repair starts with.
  std::string HistoryLogToRepair() const;
  bool finalised() const { return m_finalised; }

  // Writes the master file and the profile now, as closing would (window
  // placement, URL text, edits held for the crawl's end), without closing:
  // before the machine is powered off and when the desktop session ends.
  void SaveSettingsNow();
  // Adds URLs handed over on the command line to the URL editor, each on a
  // line of its own after the text there (which replaces the bare
  // "http://" of a fresh profile). Nothing starts by itself.
  void AddStartUrls(const QStringList& urls);
  // Plays the end-of-crawl sound; a machine without any sound player is
  // told so once in the status bar (a missing file stays silent).
  void PlayEndOfCrawlSound(const std::string& wavPath);
  // Ends the program's work without asking: stops a crawl, waits for it,
  // saves the settings and closes the window (SIGTERM, the session's end).
  void Shutdown();

  // The tab labels, with their full-width spaces.
  static QString TabLabel(int index);

 public slots:
  void OnTimerTick();
  // ---- Commands -----------------------------------------------------------
  void OnSaveList();
  void OnOpenList();
  void OnFetchSettings();
  void OnUrlFilter();
  void OnUrlReplace();
  void OnAdRules();
  void OnStart();
  void OnOnePage();
  void OnStop();
  void OnResume();
  void OnSkip();
  void OnReget();
  void OnDownloadSelectedExcluded();
  void OnAdditionalStart(const std::string& text);
  void OnShowHistory();
  void OnRepairHistory();
  void OnReferenceHtml();
  void OnLinkViewer();
  void OnLocalAdRemoval();
  void OnVersion();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  QAction* AddCommand(int id, const QString& text, void (MainWindow::*slot)());
  void BuildPages();
  void RestorePlacement();
  // The narrowest window width that shows every tab without scroll arrows.
  int WidthForAllTabs() const;
  // `wanted` widened to show every tab; centred on the primary screen when it
  // would lie off every screen, and shrunk into the screen it lands on when
  // larger than that screen.
  QRect PlacementOnScreen(QRect wanted) const;
  void StartCrawl(int onePageOnly);
  // Settings a dialog should start from: the ones waiting for the crawl's
  // end, else a copy taken before the crawl started, else the live ones.
  Settings EditableSettings() const;
  // A dialog's accepted settings: applied now, or at the crawl's end.
  void CommitEditedSettings(const Settings& edited);
  void ApplyPendingSettings();
  // A copy of the live settings taken while no worker can write them.
  void SnapshotSettings();
  std::string SafeSaveDir() const;
  std::string SafeLastHtmlLog() const;
  // Saves the URL text, the placement and the settings files, and retires
  // the engine; runs once, when the window really closes.
  void Finalise();
  // The URL text and the window's placement into `settings`.
  void CaptureWindowState(Settings& settings) const;

  MainWindowServices m_services;
  std::unique_ptr<CrawlJob> m_job;
  std::unique_ptr<QtCrawlView> m_view;
  std::unique_ptr<CrawlController> m_controller;

  int m_uiState = UI_IDLE;
  CommandFlags m_flags;
  std::map<int, QAction*> m_actions;
  QToolBar* m_toolbar = nullptr;
  QTabWidget* m_tabs = nullptr;
  CProgressStatusBar* m_statusBar = nullptr;
  CUrlPage* m_urlPage = nullptr;
  CProgressPage* m_progressPage = nullptr;
  CSiteTreePage* m_siteTreePage = nullptr;
  CErrorPage* m_errorPage = nullptr;
  CExcludedPage* m_excludedPage = nullptr;
  CAddUrlPage* m_addUrlPage = nullptr;
  QTimer* m_timer = nullptr;

  std::optional<Settings> m_pendingSettings;
  Settings m_settingsBeforeCrawl;
  std::string m_crawlSaveDir;
  std::string m_crawlLastHtmlLog;
  bool m_finalised = false;
  bool m_soundProblemReported = false;
};
