// The main window without a crawl: commands and their enabling by UI state,
// the menu, toolbar and tab texts, start-up from the settings files, the
// close that saves them, the command line, list files and the history log.
#include <QtTest/qtestspontaneevent.h>

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <csignal>
#include <fstream>
#include <sstream>

#include "engine/crawl_view.h"
#include "main_window_test_support.h"
#include "settings/profiles.h"
#include "ui/caption_progress.h"
#include "ui/command_ids.h"
#include "ui/gui_arguments.h"
#include "ui/progress_page.h"
#include "ui/qt_text.h"
#include "ui/settings_dialog.h"
#include "ui/termination_signals.h"
#include "ui/url_edit.h"
#include "ui/url_page.h"

namespace {

// Commands whose enabling depends on the UI state; every other one is
// always enabled.
const QList<int> kGoverned = {
    cmd::kSaveList, cmd::kOpenList,         cmd::kStart,     cmd::kStop,   cmd::kResume,
    cmd::kOnePage,  cmd::kDownloadExcluded, cmd::kSkip,      cmd::kReget,  cmd::kTbStart,
    cmd::kTbStop,   cmd::kTbResume,         cmd::kTbOnePage, cmd::kTbSkip, cmd::kTbReget};

// Every command id the window must expose. enablingRules requires an action for each id and
// expects any id outside kGoverned to be enabled in every state.
const QList<int> kAllCommands = {32775, 32776, 32771, 32850, 32788, 32822, 32823, 32817,
                                 32818, 32819, 32840, 32854, 32820, 32821, 32833, 32780,
                                 32802, 32778, 32830, 32772, 32851, 32806, 32815, 32814,
                                 32809, 32810, 32811, 32839, 32813, 32812, 32832};

// Reads the whole file in binary mode, so "\r\n" line ends reach the caller unchanged.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode keeps the "\r\n" in the text as written. Any existing file is replaced.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

class MainWindowStateTest : public QObject {
  Q_OBJECT

 private slots:
  void enablingRules_data();
  void enablingRules();
  void menuTexts_data();
  void menuTexts();
  void toolbarLayout();
  void tabLabels_data();
  void tabLabels();
  void startupShowsProfile();
  void closeSavesPlacementAndUrlText();
  void firstStartShowsEveryTab();
  void placementOffEveryScreenIsIgnored();
  void urlsFromTheDesktopJoinTheEditor();
  void saveSettingsNowKeepsTheWindowOpen();
  void terminationSignalArrivesOnTheGuiThread();
  void arguments_data();
  void arguments();
  void pagesKeepCreationHeight();
  void listFilesRoundTrip();
  void showHistory_data();
  void showHistory();
  void selectPageIgnoresLargeIndex();
  void restoringFromMinimisedKeepsThePage();
  void settingsDialogWorksOnACopy_data();
  void settingsDialogWorksOnACopy();
};

// The expected sets build on each other. startable holds the commands usable while idle or
// finished, running holds the stop, skip and reload pairs, and stopped adds save-list and resume
// to startable. kDownloadExcluded joins only when excluded links are listed and no crawl runs: the
// running row lists excluded links yet expects running alone.
void MainWindowStateTest::enablingRules_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("excludedListed");
  QTest::addColumn<QList<int>>("enabled");
  const QList<int> startable = {cmd::kOpenList, cmd::kStart, cmd::kOnePage, cmd::kTbStart,
                                cmd::kTbOnePage};
  const QList<int> running = {cmd::kStop,   cmd::kSkip,   cmd::kReget,
                              cmd::kTbStop, cmd::kTbSkip, cmd::kTbReget};
  const QList<int> stopped = startable + QList<int>{cmd::kSaveList, cmd::kResume, cmd::kTbResume};
  const QList<int> excluded = {cmd::kDownloadExcluded};
  QTest::newRow("0 start-up") << int(UI_IDLE) << false << startable;
  QTest::newRow("0 start-up, excluded links listed")
      << int(UI_IDLE) << true << startable + excluded;
  QTest::newRow("3 running, excluded links listed") << int(UI_RUNNING) << true << running;
  QTest::newRow("6 finished") << int(UI_FINISHED) << false << startable;
  QTest::newRow("6 finished, excluded links listed")
      << int(UI_FINISHED) << true << startable + excluded;
  QTest::newRow("7 nothing fetched, excluded listed")
      << int(UI_NOTHING_FETCHED) << true << startable + excluded;
  QTest::newRow("9 stopped") << int(UI_STOPPED) << false << stopped;
  QTest::newRow("9 stopped, excluded links listed")
      << int(UI_STOPPED) << true << stopped + excluded;
}

// The excluded text is set before the state, and enabling is read right after SetUiState with no
// event processing in between.
void MainWindowStateTest::enablingRules() {
  QFETCH(int, state);
  QFETCH(bool, excludedListed);
  QFETCH(QList<int>, enabled);
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.job().excludedText = excludedListed ? "http://x.example/\r\n" : "";
  window.SetUiState(state);
  for (int id : kAllCommands) {
    QAction* action = window.action(id);
    QVERIFY2(action, qPrintable(QString("command %1 missing").arg(id)));
    // A governed command must be enabled exactly when the row lists it. Every other command must
    // be enabled in every state.
    const bool expected = kGoverned.contains(id) ? enabled.contains(id) : true;
    QVERIFY2(action->isEnabled() == expected,
             qPrintable(QString("command %1: enabled %2, expected %3")
                            .arg(id)
                            .arg(action->isEnabled())
                            .arg(expected)));
  }
  // The profile combo and its edit button are disabled only while a crawl runs, including in
  // states where Start is disabled.
  const bool canStart = state != UI_RUNNING;
  QCOMPARE(window.urlPage()->profileCombo()->isEnabled(), canStart);
  QCOMPARE(window.urlPage()->editButton()->isEnabled(), canStart);
}

// The ids are checked against the exact menu text, including the "(&X)" mnemonic suffix, so a
// changed accelerator key fails here.
void MainWindowStateTest::menuTexts_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("text");
  QTest::newRow("save list") << 32775 << QString("リストを保存(&S)");
  QTest::newRow("open list") << 32776 << QString("リストを開く(&O)");
  QTest::newRow("exit") << 32771 << QString("終了(&X)");
  QTest::newRow("fetch settings") << 32850 << QString("取得設定(&O)");
  QTest::newRow("URL filter") << 32788 << QString("URLフィルタ(&V)");
  QTest::newRow("URL replacement") << 32822 << QString("URL置き換え(&R)");
  QTest::newRow("ad-removal settings") << 32823 << QString("広告削除設定(&C)");
  QTest::newRow("start") << 32817 << QString("開始(&S)");
  QTest::newRow("stop") << 32818 << QString("停止(&P)");
  QTest::newRow("resume") << 32819 << QString("再開(&R)");
  QTest::newRow("one page") << 32840 << QString("１ページだけダウンロード(&O)");
  QTest::newRow("additional download") << 32854 << QString("追加ダウンロード(&A)");
  QTest::newRow("skip") << 32820 << QString("スキップ(&K)");
  QTest::newRow("reload") << 32821 << QString("再読み込み(&E)");
  QTest::newRow("show history") << 32833 << QString("履歴HTMLの表示(&L)");
  QTest::newRow("repair history") << 32780 << QString("履歴HTMLの修正(&F)");
  QTest::newRow("reference HTML") << 32802 << QString("参照HTML作成(&I)");
  QTest::newRow("links of HTML") << 32778 << QString("HTMLのリンク表示(&H)");
  QTest::newRow("local ad removal") << 32830 << QString("ローカルHTMLの広告削除(&C)");
  QTest::newRow("version") << 32772 << QString("バージョン情報(&A)");
}

void MainWindowStateTest::menuTexts() {
  QFETCH(int, id);
  QFETCH(QString, text);
  WindowRig rig;
  MainWindow& window = rig.Make();
  QVERIFY(window.action(id));
  QCOMPARE(window.action(id)->text(), text);
  // Every menu item sits in one of the window's menus.
  QVERIFY(!window.action(id)->associatedObjects().isEmpty());
}

// The toolbar is compared position by position with this table. Each button carries its command id
// in data(), which is why the ids differ from the menu ids of the same commands.
void MainWindowStateTest::toolbarLayout() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  struct Expected {
    int id;  // 0: separator
    const char* tooltip;
  };
  const Expected expected[] = {
      {32851, "取得設定"},
      {0, nullptr},
      {32806, "URLフィルタ"},
      {32815, "URL置き換え"},
      {32814, "広告削除設定"},
      {0, nullptr},
      {32809, "サイトのダウンロード開始"},
      {32810, "ダウンロード停止"},
      {32811, "ダウンロード再開"},
      {32839, "１ページだけ保存"},
      {0, nullptr},
      {32813, "再取得"},
      {32812, "スキップ"},
      {0, nullptr},
      {32832, "履歴HTML起動"},
  };
  const QList<QAction*> actions = window.toolbar()->actions();
  // The exact count catches any extra or missing button, not only a wrong one.
  QCOMPARE(actions.size(), int(std::size(expected)));
  for (int i = 0; i < actions.size(); ++i) {
    const Expected& e = expected[i];
    if (e.id == 0) {
      QVERIFY2(actions[i]->isSeparator(), qPrintable(QString("position %1").arg(i)));
      continue;
    }
    QCOMPARE(actions[i]->data().toInt(), e.id);
    QCOMPARE(actions[i]->toolTip(), QString::fromUtf8(e.tooltip));
    // Every button must render a 16x16 icon; a missing resource gives a null pixmap.
    QVERIFY2(!actions[i]->icon().pixmap(16, 16).isNull(),
             qPrintable(QString("button %1 has no icon").arg(e.id)));
  }
}

// The labels are padded with ideographic spaces (U+3000): two on each side of the shorter labels
// and one on each side of the longer ones.
void MainWindowStateTest::tabLabels_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("label");
  QTest::newRow("URL") << 0 << QString::fromUtf16(u"\u3000\u3000URL\u3000\u3000");
  QTest::newRow("status") << 1 << QString::fromUtf16(u"\u3000\u3000状況\u3000\u3000");
  QTest::newRow("site structure") << 2 << QString::fromUtf16(u"\u3000サイト構造\u3000");
  QTest::newRow("errors") << 3 << QString::fromUtf16(u"\u3000エラー情報\u3000");
  QTest::newRow("excluded links") << 4 << QString::fromUtf16(u"\u3000除外リンク\u3000");
  QTest::newRow("additional URLs") << 5 << QString::fromUtf16(u"\u3000追加URL\u3000");
}

void MainWindowStateTest::tabLabels() {
  QFETCH(int, index);
  QFETCH(QString, label);
  WindowRig rig;
  MainWindow& window = rig.Make();
  QCOMPARE(window.tabs()->count(), 6);
  QCOMPARE(window.tabs()->tabText(index), label);
}

// The master file is written before Make, so the window reads it while it is built. n_select_ini =
// 1 picks the second entry. The combo shows only the part after the slash: "second.ini/二番目"
// appears as "二番目".
void MainWindowStateTest::startupShowsProfile() {
  WindowRig rig;
  // A profile list with two profiles, the second selected, whose URL text
  // has two lines.
  {
    Settings settings;
    settings.programDir = rig.programDir();
    settings.ResetSettings();
    settings.l_ini_list = {"default.ini/default", Sjis("second.ini/二番目")};
    settings.n_select_ini = 1;
    settings.s_Tab_URL = "http://a.example/\r\nhttp://b.example/";
    SaveMasterFile(settings);
  }
  MainWindow& window = rig.Make();
  QCOMPARE(window.urlPage()->profileCombo()->count(), 2);
  QCOMPARE(window.urlPage()->profileCombo()->currentText(), QString("二番目"));
  QCOMPARE(window.urlPage()->editor()->Text(),
           std::string("http://a.example/\r\nhttp://b.example/"));
  // An idle start shows the waiting caption and 0% before any crawl.
  QCOMPARE(window.progressStatusBar()->progress()->caption(), QString("待機中"));
  QCOMPARE(window.progressStatusBar()->percentLabel()->text(), QString("0%"));
  QVERIFY(window.windowTitle().startsWith("Daveriv"));
  QCOMPARE(window.uiState(), int(UI_IDLE));
  window.show();
  // Showing the window keeps the URL tab current.
  QCOMPARE(window.tabs()->currentIndex(), 0);
}

// close() must both finalise the window and write the master file. The settings are then read back
// from disk with a fresh Settings, not taken from the window.
void MainWindowStateTest::closeSavesPlacementAndUrlText() {
  WindowRig rig;
  {
    MainWindow& window = rig.Make();
    window.show();
    window.setGeometry(30, 40, 640, 420);
    window.urlPage()->editor()->SetText(Sjis("http://c.example/日本語/\r\nhttp://d.example/"));
    QVERIFY(window.close());
    QVERIFY(window.finalised());
    QVERIFY(!window.isVisible());
  }
  Settings saved;
  saved.programDir = rig.programDir();
  saved.ResetSettings();
  LoadMasterFile(saved);
  QCOMPARE(saved.n_x_pos, 30);
  QCOMPARE(saved.n_y_pos, 40);
  QCOMPARE(saved.n_x_size, 640);
  QCOMPARE(saved.n_y_size, 420);
  // The window was never maximised, so the flag is saved as 0.
  QCOMPARE(saved.b_Maxmized, 0);
  QCOMPARE(saved.s_Tab_URL, Sjis("http://c.example/日本語/\r\nhttp://d.example/"));

  // A second start restores what the first one saved.
  rig.window.reset();
  // Make builds a second window from the same program directory, which has to restore the geometry
  // and URL text the close wrote.
  MainWindow& again = rig.Make();
  QCOMPARE(again.geometry(), QRect(30, 40, 640, 420));
  QCOMPARE(again.urlPage()->editor()->Text(),
           Sjis("http://c.example/日本語/\r\nhttp://d.example/"));
}

// Nothing is saved beforehand, so the window opens with the first start's defaults.
void MainWindowStateTest::firstStartShowsEveryTab() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTabBar* bar = window.tabs()->tabBar();
  // Every tab lies inside the bar, so no scroll arrow is needed.
  QVERIFY2(bar->width() >= bar->sizeHint().width(),
           qPrintable(
               QStringLiteral("bar %1 < hint %2").arg(bar->width()).arg(bar->sizeHint().width())));
  for (int i = 0; i < bar->count(); ++i) QVERIFY(bar->rect().contains(bar->tabRect(i)));
  // Still centred on the screen it opened on.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Only the horizontal centre is checked, with two pixels of slack for rounding.
  QVERIFY(qAbs(window.geometry().center().x() - area.center().x()) <= 2);
}

// A saved position far outside the screen is not used as it stands. The window is centred on the
// primary screen instead, keeping the saved 700x400 size unless that exceeds the available area:
// boundedTo clips each dimension separately.
void MainWindowStateTest::placementOffEveryScreenIsIgnored() {
  WindowRig rig;
  {
    Settings settings;
    settings.programDir = rig.programDir();
    settings.ResetSettings();
    LoadMasterFile(settings);
    settings.n_x_pos = 5000;  // a second monitor that is no longer there
    settings.n_y_pos = 3000;
    settings.n_x_size = 700;
    settings.n_y_size = 400;
    SaveMasterFile(settings);
  }
  MainWindow& window = rig.Make();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY(area.intersects(window.geometry()));
  QCOMPARE(window.geometry().center(), area.center());
  QCOMPARE(window.geometry().size(), QSize(700, 400).boundedTo(area.size()));
}

// The quiet switch is looked for only in the first argument that is not a --home pair, in any
// letter case and anywhere inside it: "/AUTO-STARTNOW" counts, "start" without the dash does not.
// --home takes the next argument or the text after "=".
void MainWindowStateTest::arguments_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("quiet");
  QTest::addColumn<QString>("home");
  QTest::newRow("none") << QStringList{} << false << QString();
  QTest::newRow("-start") << QStringList{"-start"} << true << QString();
  QTest::newRow("capitals inside a longer word")
      << QStringList{"/AUTO-STARTNOW"} << true << QString();
  QTest::newRow("only the first argument counts")
      << QStringList{"x", "-start"} << false << QString();
  QTest::newRow("without the dash") << QStringList{"start"} << false << QString();
  QTest::newRow("home first") << QStringList{"--home", "/tmp/d", "-Start"} << true
                              << QString("/tmp/d");
  QTest::newRow("home value is not the switch")
      << QStringList{"--home", "/tmp/x-start"} << false << QString("/tmp/x-start");
  QTest::newRow("home with =") << QStringList{"-start", "--home=/srv/dv"} << true
                               << QString("/srv/dv");
}

// Besides the row's data, each run checks fixed cases. A lone --home is an error, and a --version
// or --help that follows --home is taken as the directory and not as a flag.
void MainWindowStateTest::arguments() {
  QFETCH(QStringList, arguments);
  QFETCH(bool, quiet);
  QFETCH(QString, home);
  const GuiArguments parsed = ParseGuiArguments(arguments);
  QCOMPARE(parsed.quietMode, quiet);
  QCOMPARE(parsed.home, home);
  QVERIFY(parsed.error.isEmpty());
  QVERIFY(!ParseGuiArguments({"--home"}).error.isEmpty());
  QCOMPARE(parsed.version, false);
  QVERIFY(ParseGuiArguments({"--version"}).version);
  QVERIFY(ParseGuiArguments({"-start", "--version"}).version);
  QVERIFY(!ParseGuiArguments({"--home", "--version"}).version);  // a directory's name
  QVERIFY(ParseGuiArguments({"--help"}).help);
  QVERIFY(ParseGuiArguments({"-h"}).help);
  QVERIFY(!ParseGuiArguments({"--home", "--help"}).help);  // a directory's name
  QVERIFY(!ParseGuiArguments({"-start"}).help);
  // URLs from the desktop are collected, and never read as the quiet switch.
  const GuiArguments withUrls =
      ParseGuiArguments({"http://a.example/re-start.html", "HTTPS://b.example/", "-start"});
  // Arguments with an http or https scheme, in any letter case, are collected as URLs and passed
  // over when the switch is looked for. So "-start" in third place still counts, while "-start"
  // inside "re-start.html" does not.
  QCOMPARE(withUrls.urls, QStringList({"http://a.example/re-start.html", "HTTPS://b.example/"}));
  QVERIFY(withUrls.quietMode);
  QVERIFY(!ParseGuiArguments({"http://a.example/re-start.html"}).quietMode);
}

void MainWindowStateTest::urlsFromTheDesktopJoinTheEditor() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.AddStartUrls({"http://a.example/"});  // the fresh profile's "http://" goes
  QCOMPARE(window.urlPage()->editor()->Text(), std::string("http://a.example/"));
  window.AddStartUrls({"http://b.example/x.html", "https://c.example/"});
  QCOMPARE(window.urlPage()->editor()->Text(),
           std::string("http://a.example/\r\nhttp://b.example/x.html\r\nhttps://c.example/"));
  QVERIFY(!window.controller().running());
}

// SaveSettingsNow writes the master file but leaves the window open and not finalised. Shutdown
// then finalises, hides and writes again, so the text set after the first save is what ends up on
// disk.
void MainWindowStateTest::saveSettingsNowKeepsTheWindowOpen() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.show();
  window.setGeometry(20, 30, 700, 450);
  window.urlPage()->editor()->SetText("http://saved.example/");
  window.SaveSettingsNow();
  QVERIFY(window.isVisible());
  QVERIFY(!window.finalised());
  Settings saved;
  saved.programDir = rig.programDir();
  saved.ResetSettings();
  LoadMasterFile(saved);
  QCOMPARE(saved.s_Tab_URL, std::string("http://saved.example/"));
  QCOMPARE(saved.n_x_size, 700);

  window.urlPage()->editor()->SetText("http://shutdown.example/");
  window.Shutdown();
  QVERIFY(window.finalised());
  QVERIFY(!window.isVisible());
  saved.ResetSettings();
  LoadMasterFile(saved);
  QCOMPARE(saved.s_Tab_URL, std::string("http://shutdown.example/"));
}

void MainWindowStateTest::terminationSignalArrivesOnTheGuiThread() {
  // The handler is installed for the lifetime of this object; raise delivers SIGTERM to it
  // synchronously. The spy sees the signal only after the event loop runs, hence QTRY_COMPARE, and
  // the argument carries the signal number.
  TerminationSignals termination;
  QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
  ::raise(SIGTERM);
  QTRY_COMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), int(SIGTERM));
}

// The tab widget's minimum height, read once laid out at 700x520, must hold after the window is
// shrunk to 120 pixels high, and the current page must still have some height.
void MainWindowStateTest::pagesKeepCreationHeight() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.show();
  window.resize(700, 520);
  QTest::qWait(0);
  const int creationHeight = window.tabs()->minimumHeight();
  QVERIFY(window.tabs()->height() >= creationHeight);
  window.resize(700, 120);  // far below the creation height
  QApplication::processEvents();
  QVERIFY(window.tabs()->height() >= creationHeight);
  QVERIFY(window.tabs()->currentWidget()->height() > 0);
}

void MainWindowStateTest::listFilesRoundTrip() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  // The list file uses tagged sections with "\r\n" line ends. Each URL_LIST line has four
  // comma-separated fields, so the comma inside the first URL is written as "%2c".
  const std::string list = rig.programDir() + "queue.lst";
  WriteFile(list,
            "<TAB_URL>http://a.example/\r\nhttp://b.example/</TAB_URL>\r\n"
            "<TMP_SAVE_DIR>" +
                rig.programDir() +
                "a.example</TMP_SAVE_DIR>\r\n"
                "<ST_SERVER>http://a.example/</ST_SERVER>\r\n"
                "<ST_WEBDIR>http://a.example/</ST_WEBDIR>\r\n"
                "<ST_DIRDIP>3</ST_DIRDIP>\r\n"
                "<URL_LIST>\r\n"
                "http://a.example/x%2cy.html,http://a.example/,1,0\r\n"
                "http://a.example/z.html,http://a.example/,1,0\r\n"
                "</URL_LIST>\r\n");
  rig.prompts.openPath = list;
  window.OnOpenList();
  // Opening a list puts the window in the stopped state, so Resume and Save List become enabled.
  QCOMPARE(window.uiState(), int(UI_STOPPED));
  QVERIFY(window.action(cmd::kResume)->isEnabled());
  QVERIFY(window.action(cmd::kSaveList)->isEnabled());
  QCOMPARE(window.urlPage()->editor()->Text(),
           std::string("http://a.example/\r\nhttp://b.example/"));
  // Both URL_LIST lines are queued, so the remaining count and the queue size are 2.
  QCOMPARE(window.progressPage()->FieldText(CProgressPage::kRemaining), QString("2"));
  QCOMPARE(window.job().QueueSize(), 2);

  // Cancelling the save dialog writes nothing; a chosen path gets the list.
  rig.prompts.savePath.clear();
  // An empty save path stands for a cancelled dialog: nothing is written and no message appears.
  window.OnSaveList();
  const std::string copy = rig.programDir() + "copy.lst";
  rig.prompts.savePath = copy;
  window.OnSaveList();
  const std::string written = ReadFile(copy);
  QVERIFY(written.find("http://a.example/x%2cy.html,http://a.example/,1,0\r\n") !=
          std::string::npos);
  QVERIFY(written.find("<ST_DIRDIP>3</ST_DIRDIP>") != std::string::npos);
  // Neither the cancelled save nor the written one may raise a message.
  QVERIFY(rig.prompts.messages.isEmpty());

  // A path that cannot be written is reported.
  rig.prompts.savePath = rig.programDir() + "missing-dir/x.lst";
  // The directory does not exist, so the write fails and exactly one message is reported.
  window.OnSaveList();
  QCOMPARE(rig.prompts.messages.size(), 1);
}

// The log to open is chosen in the order: the last log if it exists, then the program directory's
// when b_log_exe_dir is set, then the save directory's when b_log_save_dir is set. With none of
// these, nothing is opened.
void MainWindowStateTest::showHistory_data() {
  QTest::addColumn<bool>("lastExists");
  QTest::addColumn<bool>("exeDir");
  QTest::addColumn<bool>("saveDir");
  QTest::addColumn<QString>("expected");  // "last", "exe", "save" or ""
  QTest::newRow("last log exists") << true << true << true << "last";
  QTest::newRow("program directory log") << false << true << true << "exe";
  QTest::newRow("save directory log") << false << false << true << "save";
  QTest::newRow("no log location") << false << false << false << "";
}

void MainWindowStateTest::showHistory() {
  QFETCH(bool, lastExists);
  QFETCH(bool, exeDir);
  QFETCH(bool, saveDir);
  QFETCH(QString, expected);
  WindowRig rig;
  MainWindow& window = rig.Make();
  Settings& settings = window.job().settings;
  const std::string dir = rig.programDir();
  const std::string last = dir + "last/Log.html";
  const std::string exe = dir + "Log.html";
  const std::string save = dir + "save/Log.html";
  QDir().mkpath(QString::fromStdString(dir + "last"));
  QDir().mkpath(QString::fromStdString(dir + "save"));
  if (lastExists) WriteFile(last, "x");
  // The program directory's and save directory's logs are always written, so the choice depends
  // only on the flags and whether the last log exists.
  WriteFile(exe, "x");
  WriteFile(save, "x");
  settings.s_last_htmllog = last;
  settings.s_LogName = "Log.html";
  settings.b_log_exe_dir = exeDir ? 1 : 0;
  settings.b_log_save_dir = saveDir ? 1 : 0;
  window.job().saveDir = dir + "save";
  window.OnShowHistory();
  std::vector<std::string> want;
  if (expected == "last") want = {last};
  if (expected == "exe") want = {exe};
  if (expected == "save") want = {save};
  // The opener records each path it was asked to open. An empty list means no log was opened.
  QCOMPARE(rig.opener.opened, want);
  // The repair tool starts from the last log, or the program directory's.
  QCOMPARE(window.HistoryLogToRepair(), lastExists ? last : exe);
}

void MainWindowStateTest::selectPageIgnoresLargeIndex() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  // Index 4 is a valid tab and is selected.
  window.SelectPage(4);
  QCOMPARE(window.tabs()->currentIndex(), 4);
  // With six tabs, 6 is out of range and the current tab stays at 4.
  window.SelectPage(6);
  QCOMPARE(window.tabs()->currentIndex(), 4);
}

// The window system's show event when a minimised window comes back is
// spontaneous; it must not move the user to the URL tab.
void MainWindowStateTest::restoringFromMinimisedKeepsThePage() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  window.show();
  QCOMPARE(window.tabs()->currentIndex(), 0);
  window.SelectPage(3);
  QShowEvent restored;
  // Marks the event as coming from the window system, as a restore after minimising would.
  QSpontaneKeyEvent::setSpontaneous(&restored);
  // Delivered directly: sendEvent would clear the spontaneous mark.
  static_cast<QObject&>(window).event(&restored);
  // The tab chosen before the restore stays current.
  QCOMPARE(window.tabs()->currentIndex(), 3);
}

void MainWindowStateTest::settingsDialogWorksOnACopy_data() {
  QTest::addColumn<bool>("ok");
  QTest::newRow("OK: the copy replaces the settings") << true;
  QTest::newRow("cancel: nothing changes") << false;
}

// OnFetchSettings runs the dialog modally. The zero-delay timer fires inside that modal loop,
// waits until the settings dialog is the active modal widget, changes the dialog's copy and then
// closes it.
void MainWindowStateTest::settingsDialogWorksOnACopy() {
  QFETCH(bool, ok);
  WindowRig rig;
  MainWindow& window = rig.Make();
  Settings& live = window.job().settings;
  live.n_RetryCnt = 7;
  live.l_ini_list = {"default.ini/default", "x.ini/x"};
  QTimer::singleShot(0, [ok, &live] {
    QTRY_VERIFY(qobject_cast<SettingsDialog*>(QApplication::activeModalWidget()));
    auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
    dialog->ResetToDefaults();     // the crawl options of the copy back to defaults
    // The live settings still hold 7 while the copy holds defaults, which shows the dialog edits a
    // copy.
    QCOMPARE(live.n_RetryCnt, 7);  // the live settings are not touched meanwhile
    if (ok) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
  window.OnFetchSettings();
  // OK copies the defaults back into the live settings, cancel leaves 7. In both cases the profile
  // list and program directory stay as they were, and nothing is left pending.
  QCOMPARE(live.n_RetryCnt, ok ? Settings().n_RetryCnt : 7);
  QCOMPARE(live.l_ini_list.size(), size_t(2));
  QCOMPARE(live.programDir, rig.programDir());
  QVERIFY(!window.hasPendingSettings());
}

QTEST_MAIN(MainWindowStateTest)
#include "main_window_state_test.moc"
