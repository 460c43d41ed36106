#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "settings/profiles.h"
#include "ui/caption_progress.h"
#include "ui/command_icons.h"
#include "ui/progress_page.h"
#include "ui/qt_crawl_view.h"
#include "ui/qt_text.h"
#include "ui/result_pages.h"
#include "ui/site_tree_page.h"
#include "ui/url_edit.h"
#include "ui/url_page.h"
#include "ui/user_prompts.h"
#include "ui/version_dialog.h"

namespace {

// The pages' size when the window is created; the window never makes them
// lower than this (a shorter window clips them instead), which is how the
// pages keep their creation height when the window is made smaller.
constexpr int kPageCreationWidth = 440;
constexpr int kPageCreationHeight = 237;

constexpr int kTimerPeriodMs = 1000;

}  // namespace

QString MainWindow::TabLabel(int index) {
  switch (index) {
    case 0:
      return QStringLiteral("\u3000\u3000URL\u3000\u3000");
    case 1:
      return QStringLiteral("\u3000\u3000状況\u3000\u3000");
    case 2:
      return QStringLiteral("\u3000サイト構造\u3000");
    case 3:
      return QStringLiteral("\u3000エラー情報\u3000");
    case 4:
      return QStringLiteral("\u3000除外リンク\u3000");
    case 5:
      return QStringLiteral("\u3000追加URL\u3000");
    default:
      return QString();
  }
}

MainWindow::MainWindow(const std::string& programDir, bool quietMode, MainWindowServices services,
                       QWidget* parent)
    : QMainWindow(parent), m_services(services), m_job(std::make_unique<CrawlJob>(services.clock)) {
  setWindowIcon(WindowIcon());

  Settings& settings = m_job->settings;
  settings.programDir = programDir;
  settings.screenSize = [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return ScreenSize{};
    const QRect area = screen->availableGeometry();
    return ScreenSize{area.width(), area.height()};
  };
  m_job->ResetToDefaults();
  LoadMasterFile(settings);

  setWindowTitle(ProductNameAndVersion());
  BuildPages();
  BuildMenus();
  BuildToolbar();

  m_statusBar = new CProgressStatusBar(this);
  setStatusBar(m_statusBar);
  SetStatusText(STATUS_WAITING);
  m_statusBar->SetPercent(0);
  m_statusBar->progress()->SetProgress(0, 0);

  m_view = std::make_unique<QtCrawlView>(*this, *m_job);
  m_controller = std::make_unique<CrawlController>(*m_job, *m_view, m_services.clock,
                                                   [this] { return m_urlPage->editor()->Text(); });

  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &MainWindow::OnTimerTick);
  m_timer->start(kTimerPeriodMs);

  m_urlPage->FillProfileList(settings.n_select_ini);
  m_urlPage->editor()->SetText(settings.s_Tab_URL);
  SetUiState(UI_IDLE);
  RestorePlacement();

  if (quietMode) {
    settings.quietMode = 1;
    StartCrawl(0);
  }
}

MainWindow::~MainWindow() {
  Finalise();
  // Queued deliveries still aimed at this window die with the view.
  m_view.reset();
}

void MainWindow::BuildPages() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 0);
  m_tabs = new QTabWidget(central);
  layout->addWidget(m_tabs);
  setCentralWidget(central);

  Settings& settings = m_job->settings;
  m_urlPage = new CUrlPage(
      settings, [this] { m_job->ResetToDefaults(); }, m_services.prompts);
  m_progressPage = new CProgressPage;
  m_siteTreePage = new CSiteTreePage(m_services.opener);
  m_errorPage = new CErrorPage;
  m_excludedPage = new CExcludedPage;
  m_addUrlPage = new CAddUrlPage;
  QWidget* pages[] = {m_urlPage,   m_progressPage, m_siteTreePage,
                      m_errorPage, m_excludedPage, m_addUrlPage};
  for (int i = 0; i < 6; ++i) m_tabs->addTab(pages[i], TabLabel(i));
  m_tabs->setMinimumSize(kPageCreationWidth - 400,
                         kPageCreationHeight + m_tabs->tabBar()->sizeHint().height());

  connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0) m_tabs->tabBar()->setFocus();
  });
  connect(m_urlPage, &CUrlPage::profileLoaded, this, [this] {
    // The job was reset with the new profile (no crawl runs meanwhile).
    NoteCrawlPaths(m_job->saveDir, m_job->settings.s_last_htmllog);
    update();
  });
  connect(m_addUrlPage, &CAddUrlPage::startRequested, this, &MainWindow::OnAdditionalStart);
}

int MainWindow::WidthForAllTabs() const {
  // The tab bar's size hint is the width of all six tabs side by side; the
  // page layout's margins and the tab widget's frame come on top of it.
  const QMargins margins = centralWidget()->layout()->contentsMargins();
  return m_tabs->tabBar()->sizeHint().width() + margins.left() + margins.right() +
         2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs) + 8;
}

QRect MainWindow::PlacementOnScreen(QRect wanted) const {
  // Narrower than the tabs would hide some of them behind scroll arrows; the
  // window grows about its centre, so a centred first start stays centred.
  const int extra = WidthForAllTabs() - wanted.width();
  if (extra > 0) wanted.adjust(-extra / 2, 0, extra - extra / 2, 0);
  // A placement saved on a screen that is gone (or moved off every screen)
  // would open the window where nobody can reach it: such a placement keeps
  // its size and is centred on the primary screen instead. A window counts
  // as reachable when a strip of its title bar lies on some screen.
  const QRect titleStrip(wanted.x() + 16, wanted.y(), std::max(wanted.width() - 32, 1), 24);
  const QScreen* landing = nullptr;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect overlap = screen->availableGeometry().intersected(titleStrip);
    if (overlap.width() >= 48 && overlap.height() >= 8 && !landing) landing = screen;
  }
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return wanted;
  if (!landing) {
    const QRect area = primary->availableGeometry();
    wanted.setSize(wanted.size().boundedTo(area.size()));
    wanted.moveCenter(area.center());
    return wanted;
  }
  // A size saved on a larger desktop (another monitor, or before the scale
  // was raised to 200%) would reach past the screen's edges, with the status
  // bar and the window's lower edge out of reach: it shrinks to the screen
  // it lands on and moves just enough to lie inside it.
  // The frame counts, as far as the platform knows it before the window is
  // shown (an X11 window manager tells it only later, and fits the frame
  // itself).
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QRect area = landing->availableGeometry();
  QRect outer = wanted.marginsAdded(frame);
  if (outer.width() > area.width() || outer.height() > area.height()) {
    outer.setSize(outer.size().boundedTo(area.size()));
    outer.moveLeft(std::clamp(outer.left(), area.left(), area.right() + 1 - outer.width()));
    outer.moveTop(std::clamp(outer.top(), area.top(), area.bottom() + 1 - outer.height()));
    wanted = outer.marginsRemoved(frame);
  }
  return wanted;
}

void MainWindow::RestorePlacement() {
  // The platform window exists from here on, so its frame can be allowed for.
  create();
  const Settings& settings = m_job->settings;
  setGeometry(PlacementOnScreen(
      QRect(settings.n_x_pos, settings.n_y_pos, settings.n_x_size, settings.n_y_size)));
  if (settings.b_Maxmized) {
    setWindowState(windowState() | Qt::WindowMaximized);
    SelectPage(0);
  }
}

QAction* MainWindow::action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void MainWindow::SetUiState(int code) {
  m_uiState = code;
  m_flags = FlagsForUiState(code);
  // The excluded text is read only while no worker can be writing it.
  const bool idle = !m_controller || !m_controller->running();
  const bool excludedListed = code != UI_RUNNING && idle && !m_job->excludedText.empty();
  for (const auto& [id, act] : m_actions)
    act->setEnabled(IsCommandEnabled(id, code, excludedListed));
  m_urlPage->SetProfileControlsEnabled(m_flags.canStart);
  if (code != UI_RUNNING && idle) ApplyPendingSettings();
}

void MainWindow::SetStatusText(int code) {
  m_statusBar->progress()->SetCaption(FromCp932(StatusTextCaption(code)));
}

void MainWindow::SelectPage(int index) {
  if (index < 0 || index >= m_tabs->count()) return;
  m_tabs->setCurrentIndex(index);
  m_tabs->tabBar()->setFocus();
}

void MainWindow::ShowCounters(int remaining, int fetched, int errors, int percent) {
  m_statusBar->progress()->SetProgress(remaining + fetched, fetched);
  m_statusBar->SetPercent(percent);
  m_progressPage->SetCounters(remaining, fetched, errors);
}

void MainWindow::NoteCrawlPaths(const std::string& saveDir, const std::string& lastHtmlLog) {
  m_crawlSaveDir = saveDir;
  m_crawlLastHtmlLog = lastHtmlLog;
  m_siteTreePage->SetSaveDir(saveDir);
}

void MainWindow::OnTimerTick() {
  if (!m_controller) return;
  // A timed start may begin a crawl inside TimerTick: keep the copy that
  // dialogs edit during that crawl.
  if (!m_controller->running() && m_job->settings.b_AutoTimer) SnapshotSettings();
  m_controller->TimerTick();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the window's own first showing chooses the page; restoring it from
  // minimised (a spontaneous show event from the window system) keeps the
  // page the user was looking at.
  if (event->spontaneous()) return;
  SelectPage(m_job->settings.quietMode ? 1 : 0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (m_finalised) {
    event->accept();
    return;
  }
  if (m_controller && m_controller->running()) {
    if (m_services.prompts.AskConfirm(this, QStringLiteral("ダウンロード中ですが終了しますか？"))) {
      // The worker asks the window to close once it has finished.
      m_controller->SetCloseAfterCrawl();
      m_controller->StopCommand();
    }
    event->ignore();
    return;
  }
  if (m_view->blockingCallsPending() > 0) {
    // The end-of-crawl message or countdown is waiting for the user.
    event->ignore();
    return;
  }
  Finalise();
  event->accept();
}

void MainWindow::CaptureWindowState(Settings& settings) const {
  // The normal rectangle is what a restart restores, also when maximised.
  QRect placement = normalGeometry();
  if (!placement.isValid()) placement = geometry();
  settings.s_Tab_URL = m_urlPage->editor()->Text();
  settings.n_x_pos = placement.x();
  settings.n_y_pos = placement.y();
  settings.n_x_size = placement.width();
  settings.n_y_size = placement.height();
  settings.b_Maxmized = isMaximized() ? 1 : 0;
}

void MainWindow::Shutdown() {
  Finalise();
  close();
}

void MainWindow::Finalise() {
  if (m_finalised) return;
  m_finalised = true;
  Settings& settings = m_job->settings;
  Settings windowState = settings;
  CaptureWindowState(windowState);
  hide();
  m_timer->stop();

  m_view->Detach();
  if (m_controller->running()) m_controller->StopCommand();
  m_view->DrainBlockingCalls();
  m_controller.reset();  // waits for a worker still finishing

  ApplyPendingSettings();
  settings.s_Tab_URL = windowState.s_Tab_URL;
  settings.n_x_pos = windowState.n_x_pos;
  settings.n_y_pos = windowState.n_y_pos;
  settings.n_x_size = windowState.n_x_size;
  settings.n_y_size = windowState.n_y_size;
  settings.b_Maxmized = windowState.b_Maxmized;
  SaveMasterFile(settings);
}
