// The main window's menu and toolbar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "ui/command_icons.h"
#include "ui/main_window.h"

// Creates a command action owned by the window, tags it with its id both as data and as the object
// name "command<id>", wires it to `slot` and registers it in m_actions so action(id) can find it;
// a later call with the same id replaces the map entry, so lookups return the newest action.
QAction* MainWindow::AddCommand(int id, const QString& text, void (MainWindow::*slot)()) {
  auto* act = new QAction(text, this);
  act->setData(id);
  act->setObjectName(QStringLiteral("command%1").arg(id));
  connect(act, &QAction::triggered, this, slot);
  m_actions[id] = act;
  return act;
}

// Builds the menu bar in display order; every item except Exit goes through AddCommand, so its id,
// object name and lookup entry follow one pattern.
void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();

  QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
  file->addAction(
      AddCommand(cmd::kSaveList, QStringLiteral("リストを保存(&S)"), &MainWindow::OnSaveList));
  file->addAction(
      AddCommand(cmd::kOpenList, QStringLiteral("リストを開く(&O)"), &MainWindow::OnOpenList));
  file->addSeparator();
  // Exit is built by hand because QWidget::close returns bool and so does not fit AddCommand's
  // void member-function slot; it still gets the same data, object name and m_actions entry so
  // action(cmd::kExit) works, and it closes through closeEvent like any other close.
  QAction* exit = new QAction(QStringLiteral("終了(&X)"), this);
  exit->setData(cmd::kExit);
  exit->setObjectName(QStringLiteral("command%1").arg(cmd::kExit));
  connect(exit, &QAction::triggered, this, &QWidget::close);
  m_actions[cmd::kExit] = exit;
  file->addAction(exit);

  QMenu* settings = bar->addMenu(QStringLiteral("設定(&S)"));
  settings->addAction(AddCommand(cmd::kFetchSettings, QStringLiteral("取得設定(&O)"),
                                 &MainWindow::OnFetchSettings));
  settings->addAction(
      AddCommand(cmd::kUrlFilter, QStringLiteral("URLフィルタ(&V)"), &MainWindow::OnUrlFilter));
  settings->addAction(
      AddCommand(cmd::kUrlReplace, QStringLiteral("URL置き換え(&R)"), &MainWindow::OnUrlReplace));
  settings->addAction(
      AddCommand(cmd::kAdRules, QStringLiteral("広告削除設定(&C)"), &MainWindow::OnAdRules));

  // The download commands are grouped by separators: start/stop/resume, then the one-page and
  // excluded-selection starts, then skip and reget for the URL in progress.
  QMenu* download = bar->addMenu(QStringLiteral("ダウンロード(&D)"));
  download->addAction(AddCommand(cmd::kStart, QStringLiteral("開始(&S)"), &MainWindow::OnStart));
  download->addAction(AddCommand(cmd::kStop, QStringLiteral("停止(&P)"), &MainWindow::OnStop));
  download->addAction(AddCommand(cmd::kResume, QStringLiteral("再開(&R)"), &MainWindow::OnResume));
  download->addSeparator();
  download->addAction(AddCommand(cmd::kOnePage, QStringLiteral("１ページだけダウンロード(&O)"),
                                 &MainWindow::OnOnePage));
  download->addAction(AddCommand(cmd::kDownloadExcluded, QStringLiteral("追加ダウンロード(&A)"),
                                 &MainWindow::OnDownloadSelectedExcluded));
  download->addSeparator();
  download->addAction(AddCommand(cmd::kSkip, QStringLiteral("スキップ(&K)"), &MainWindow::OnSkip));
  download->addAction(
      AddCommand(cmd::kReget, QStringLiteral("再読み込み(&E)"), &MainWindow::OnReget));

  QMenu* tools = bar->addMenu(QStringLiteral("ツール(&T)"));
  tools->addAction(AddCommand(cmd::kShowHistory, QStringLiteral("履歴HTMLの表示(&L)"),
                              &MainWindow::OnShowHistory));
  tools->addAction(AddCommand(cmd::kRepairHistory, QStringLiteral("履歴HTMLの修正(&F)"),
                              &MainWindow::OnRepairHistory));
  tools->addSeparator();
  tools->addAction(AddCommand(cmd::kReferenceHtml, QStringLiteral("参照HTML作成(&I)"),
                              &MainWindow::OnReferenceHtml));
  tools->addAction(AddCommand(cmd::kLinkViewer, QStringLiteral("HTMLのリンク表示(&H)"),
                              &MainWindow::OnLinkViewer));
  tools->addAction(AddCommand(cmd::kLocalAdRemoval, QStringLiteral("ローカルHTMLの広告削除(&C)"),
                              &MainWindow::OnLocalAdRemoval));

  QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
  help->addAction(
      AddCommand(cmd::kVersion, QStringLiteral("バージョン情報(&A)"), &MainWindow::OnVersion));
}

// Builds a fixed toolbar of small icon-only buttons; each button is its own action with a toolbar
// id (the kTb ids), distinct from the menu item that runs the same slot.
void MainWindow::BuildToolbar() {
  m_toolbar = new QToolBar(this);
  m_toolbar->setObjectName(QStringLiteral("mainToolbar"));
  // Not movable, not floatable and with no context menu, so the user cannot hide or detach the
  // toolbar.
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(QSize(16, 16));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, m_toolbar);

  // One row of the button table; an id of 0 marks a separator, and its tooltip and slot are then
  // unused.
  struct Button {
    int id;  // 0: a separator
    const char16_t* tooltip;
    void (MainWindow::*slot)();
  };
  const Button buttons[] = {
      {cmd::kTbFetchSettings, u"取得設定", &MainWindow::OnFetchSettings},
      {0, nullptr, nullptr},
      {cmd::kTbUrlFilter, u"URLフィルタ", &MainWindow::OnUrlFilter},
      {cmd::kTbUrlReplace, u"URL置き換え", &MainWindow::OnUrlReplace},
      {cmd::kTbAdRules, u"広告削除設定", &MainWindow::OnAdRules},
      {0, nullptr, nullptr},
      {cmd::kTbStart, u"サイトのダウンロード開始", &MainWindow::OnStart},
      {cmd::kTbStop, u"ダウンロード停止", &MainWindow::OnStop},
      {cmd::kTbResume, u"ダウンロード再開", &MainWindow::OnResume},
      {cmd::kTbOnePage, u"１ページだけ保存", &MainWindow::OnOnePage},
      {0, nullptr, nullptr},
      {cmd::kTbReget, u"再取得", &MainWindow::OnReget},
      {cmd::kTbSkip, u"スキップ", &MainWindow::OnSkip},
      {0, nullptr, nullptr},
      {cmd::kTbShowHistory, u"履歴HTML起動", &MainWindow::OnShowHistory},
  };
  // The table's order is the toolbar's left-to-right order; each zero id adds a separator in
  // place.
  for (const Button& button : buttons) {
    if (button.id == 0) {
      m_toolbar->addSeparator();
      continue;
    }
    // Tooltips are cut to 80 characters, as the toolbar always did.
    const QString tip = QString::fromUtf16(button.tooltip).left(80);
    // The tooltip also serves as the action's text, which the icon-only style keeps off the button
    // itself.
    QAction* act = AddCommand(button.id, tip, button.slot);
    act->setToolTip(tip);
    // The icon is chosen from the command id and the window's current style.
    act->setIcon(ToolbarIcon(button.id, style()));
    m_toolbar->addAction(act);
  }
}
