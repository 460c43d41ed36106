// Crawls driven from the window against a real HTTP server on loopback:
// start, the tabs filling, stop and resume, closing during a crawl, the
// end-of-crawl actions, quiet mode, the additional downloads and settings
// edited while a crawl runs.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "loopback_server.h"
#include "main_window_test_support.h"
#include "platform/fs.h"
#include "settings/profiles.h"
#include "ui/caption_progress.h"
#include "ui/progress_page.h"
#include "ui/result_pages.h"
#include "ui/site_tree_page.h"
#include "ui/url_edit.h"
#include "ui/url_filter_dialog.h"
#include "ui/url_page.h"

namespace {

// Upper bound for every QTRY wait on a crawl.
constexpr int kCrawlTimeoutMs = 30000;

// The child of `parent` whose raw text is `name`, or null.
QTreeWidgetItem* Child(QTreeWidgetItem* parent, const std::string& name) {
  // The loop guard also covers a null parent and returns null, so chained Child calls end in a
  // failed QVERIFY instead of a crash; names are compared with RawText, not the displayed text.
  for (int i = 0; parent && i < parent->childCount(); ++i) {
    if (CSiteTreePage::RawText(parent->child(i)) == name) return parent->child(i);
  }
  return nullptr;
}

QString EditorText(CUrlEdit* editor) { return editor->toPlainText(); }

// The worker reads the stalled body: the progress field counts its bytes.
// (Stopped before that, the request would end as "No Response" instead of
// being queued again.)
bool ReadingBody(MainWindow& window) {
  // The progress field ends in " Bytes" once the worker reads the body.
  return window.progressPage()->FieldText(CProgressPage::kProgress).endsWith(" Bytes");
}

}  // namespace

// Each test builds its own window through a WindowRig; init gives every test two fresh servers,
// and cleanup tears them down.
class MainWindowCrawlTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void crawlFillsTabs();
  void stopThenResume();
  void startWithQueuedEntriesAsks();
  void closeDuringCrawl_data();
  void closeDuringCrawl();
  void endActions_data();
  void endActions();
  void quietModeClosesByItself();
  void missingSoundPlayerIsReportedOnce();
  void downloadSelectedExcluded();
  void additionalUrlPage();
  void settingsEditedDuringAFetchAreHeldForTheWorker();

 private:
  // Prepares the rig's settings for a crawl of `path` on the server.
  void Configure(MainWindow& window, const std::string& path);
  // Waits for the window state and then for the controller, so the test never goes on while the
  // worker is still running.
  void StartAndFinish(MainWindow& window, int expectedState);

  std::unique_ptr<LoopbackServer> m_server;
  std::unique_ptr<LoopbackServer> m_other;
  // Set by the server thread once slow.html has sent its first part; the flags are atomic because
  // the handlers run on the server's threads.
  std::atomic<bool> m_slowEntered{false};
  // Lets the stalled slow.html handler send the rest of its body.
  std::atomic<bool> m_release{false};
  // Counts slow.html requests; a resumed crawl must ask for it again.
  std::atomic<int> m_slowRequests{0};
};

void MainWindowCrawlTest::init() {
  // The members outlive each test, so they are reset here before the handlers that use them are
  // registered.
  m_slowEntered = false;
  m_release = false;
  m_slowRequests = 0;
  // Another server, on another loopback address, for links the crawl
  // must not follow by itself.
  m_other = std::make_unique<LoopbackServer>("127.0.0.2");
  m_other->server().Get("/other.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>other</body></html>", "text/html");
  });
  m_other->Start();
  // Default host 127.0.0.1.
  m_server = std::make_unique<LoopbackServer>();
  httplib::Server& s = m_server->server();
  // The slow handler polls Stopping through this pointer; the server object outlives its thread,
  // since the destructor joins it.
  LoopbackServer* server = m_server.get();
  // Taken after m_other->Start(), when its port is bound.
  const std::string other = m_other->Url("/other.html");
  s.Get("/index.html", [other](const httplib::Request&, httplib::Response& res) {
    // Links to a.html, an image, missing.html, which has no handler and so fails, and the other
    // server's page: three pages fetched, one failure and one excluded link.
    res.set_content(
        "<html><head><title>Top page</title></head><body>"
        "<a href=\"a.html\">a</a> <img src=\"img/b.png\">"
        "<a href=\"missing.html\">gone</a>"
        "<a href=\"" +
            other + "\">elsewhere</a></body></html>",
        "text/html");
  });
  s.Get("/a.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><head><title>A</title></head><body>a</body></html>", "text/html");
  });
  s.Get("/img/b.png", [](const httplib::Request&, httplib::Response& res) {
    // 300 bytes, which the site tree's size column must show.
    res.set_content(std::string(300, '\x89'), "image/png");
  });
  s.Get("/extra.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>extra</body></html>", "text/html");
  });
  s.Get("/slowsite.html", [](const httplib::Request&, httplib::Response& res) {
    // slow.html comes before c.html.
    res.set_content(
        "<html><body><a href=\"slow.html\">s</a><a href=\"c.html\">c</a>"
        "</body></html>",
        "text/html");
  });
  s.Get("/c.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>c</body></html>", "text/html");
  });
  // Sends a first part, then stalls until released (or the server stops).
  // A type the server never compresses: a compressor would hold the first
  // part back, and the crawl would not be reading the body yet.
  s.Get("/slow.html", [this, server](const httplib::Request&, httplib::Response& res) {
    // Counted on every request, including the one a resume makes again.
    ++m_slowRequests;
    res.set_chunked_content_provider("application/octet-stream",
                                     [this, server](size_t offset, httplib::DataSink& sink) {
                                       // The first call writes the 12 bytes of "<html><body>" and
                                       // returns true so the response goes on; every later call
                                       // waits below.
                                       if (offset == 0) {
                                         sink.write("<html><body>", 12);
                                         m_slowEntered = true;
                                         return true;
                                       }
                                       // Polls every 5 ms; the Stopping check lets the server's
                                       // destructor stop and join without waiting on this loop.
                                       while (!m_release && !server->Stopping()) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                       }
                                       // Returning false ends the response without its rest.
                                       if (server->Stopping()) return false;
                                       // 18 bytes; done() ends the chunked body.
                                       sink.write("slow</body></html>", 18);
                                       sink.done();
                                       return true;
                                     });
  });
  m_server->Start();
}

void MainWindowCrawlTest::cleanup() {
  // Releases any stalled handler first, then destroys the main server and then the other one.
  m_release = true;
  m_server.reset();
  m_other.reset();
}

void MainWindowCrawlTest::Configure(MainWindow& window, const std::string& path) {
  Settings& settings = window.job().settings;
  // Files land under the program directory's save folder with no title folder, at
  // save/<host>/<path> as the file checks expect.
  settings.s_Directory = settings.programDir + "save";
  settings.b_MakeTitleDir = 0;
  // Installs a sleep hook that does nothing.
  window.controller().SetSleepForTesting([](int) {});
  // A single start URL, ending in CRLF.
  window.urlPage()->editor()->SetText(m_server->Url(path) + "\r\n");
}

void MainWindowCrawlTest::StartAndFinish(MainWindow& window, int expectedState) {
  window.OnStart();
  QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), expectedState, kCrawlTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!window.controller().running(), kCrawlTimeoutMs);
}

void MainWindowCrawlTest::crawlFillsTabs() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, "/index.html");
  window.show();
  StartAndFinish(window, UI_FINISHED);

  // The progress page was shown; the status bar says the crawl finished.
  QCOMPARE(window.tabs()->currentIndex(), 1);
  QCOMPARE(window.progressStatusBar()->progress()->caption(), QString("ダウンロード終了"));
  QCOMPARE(window.progressStatusBar()->percentLabel()->text(), QString("100%"));
  CProgressPage* progress = window.progressPage();
  // Three fetched (index.html, a.html and b.png), one failed (missing.html); the other server's
  // page was excluded, not fetched.
  QCOMPARE(progress->FieldText(CProgressPage::kFetched), QString("3"));
  QCOMPARE(progress->FieldText(CProgressPage::kFailed), QString("1"));
  QCOMPARE(progress->FieldText(CProgressPage::kRemaining), QString("0"));
  // After the end each per-request field shows "-".
  for (auto field : {CProgressPage::kUrl, CProgressPage::kProgress, CProgressPage::kTitle,
                     CProgressPage::kReferer, CProgressPage::kBrowser, CProgressPage::kSaveTo}) {
    QCOMPARE(progress->FieldText(field), QString("-"));
  }

  // The error page names the missing page, the excluded page the other
  // server's link.
  QVERIFY(EditorText(window.errorPage()->editor()).contains("missing.html"));
  const QString other = QString::fromStdString(m_other->Url("/other.html"));
  QVERIFY2(EditorText(window.excludedPage()->editor()).contains(other),
           qPrintable(EditorText(window.excludedPage()->editor())));
  QVERIFY(window.action(cmd::kDownloadExcluded)->isEnabled());
  // Resume and save-list stay disabled after a normal end, unlike after a stop (see
  // stopThenResume).
  QVERIFY(!window.action(cmd::kResume)->isEnabled());
  QVERIFY(!window.action(cmd::kSaveList)->isEnabled());

  // The site tree: http / 127.0.0.1 with the two pages, and its img folder.
  CSiteTreePage* tree = window.siteTreePage();
  QTreeWidgetItem* root = tree->tree()->topLevelItem(0);
  QCOMPARE(root->text(0), QString("http"));
  QVERIFY(root->isExpanded());
  QTreeWidgetItem* host = Child(root, "127.0.0.1");
  QVERIFY(host);
  QVERIFY(Child(host, "img"));
  tree->tree()->setCurrentItem(host);
  QStringList names;
  for (int i = 0; i < tree->fileList()->topLevelItemCount(); ++i) {
    names << tree->fileList()->topLevelItem(i)->text(0);
  }
  // The host's file list holds the two pages in name order; missing.html was never saved.
  QCOMPARE(names, QStringList({"a.html", "index.html"}));
  tree->tree()->setCurrentItem(Child(host, "img"));
  // The img folder's file shows its size in bytes.
  QCOMPARE(tree->fileList()->topLevelItem(0)->text(1), QString("300"));

  // Opening a listed file goes to the desktop with its path on disk.
  tree->fileList()->setCurrentItem(tree->fileList()->topLevelItem(0));
  tree->OpenSelectedFile();
  QCOMPARE(rig.opener.opened.size(), size_t(1));
  QVERIFY(platform::fs::IsRegularFile(rig.opener.opened[0]));
  QVERIFY(rig.opener.opened[0].find("127.0.0.1/img/b.png") != std::string::npos);

  // A normal end with no end actions configured runs none.
  QCOMPARE(rig.prompts.finishMessages, 0);
  QVERIFY(rig.sound.played.empty());
}

void MainWindowCrawlTest::stopThenResume() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, "/slowsite.html");
  window.OnStart();
  // Waits until the server has sent the first part and the window shows the body being read (see
  // ReadingBody).
  QTRY_VERIFY_WITH_TIMEOUT(m_slowEntered && ReadingBody(window), kCrawlTimeoutMs);
  QCOMPARE(window.uiState(), int(UI_RUNNING));
  QVERIFY(window.action(cmd::kStop)->isEnabled());
  // Stops while slow.html is stalled mid-body.
  window.OnStop();
  QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), int(UI_STOPPED), kCrawlTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!window.controller().running(), kCrawlTimeoutMs);
  QCOMPARE(window.progressStatusBar()->progress()->caption(), QString("ダウンロード停止"));
  QVERIFY(window.action(cmd::kResume)->isEnabled());
  QVERIFY(window.action(cmd::kSaveList)->isEnabled());
  // The interrupted page waits at the back of the queue.
  QVERIFY(window.job().QueueSize() >= 1);

  // Released before resuming so that the repeated request for slow.html completes.
  m_release = true;
  window.OnResume();
  QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), int(UI_FINISHED), kCrawlTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!window.controller().running(), kCrawlTimeoutMs);
  QCOMPARE(window.job().QueueSize(), 0);
  // At least two requests: the interrupted one and the one after resuming.
  QVERIFY(m_slowRequests >= 2);
  QVERIFY(platform::fs::IsRegularFile(rig.programDir() + "save/127.0.0.1/slow.html"));
  QVERIFY(platform::fs::IsRegularFile(rig.programDir() + "save/127.0.0.1/c.html"));
  // Resume continued the counters instead of resetting them.
  QCOMPARE(window.progressPage()->FieldText(CProgressPage::kFetched), QString("3"));
}

void MainWindowCrawlTest::startWithQueuedEntriesAsks() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, "/slowsite.html");
  window.OnStart();
  QTRY_VERIFY_WITH_TIMEOUT(m_slowEntered && ReadingBody(window), kCrawlTimeoutMs);
  window.OnStop();
  QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), int(UI_STOPPED), kCrawlTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!window.controller().running(), kCrawlTimeoutMs);
  // Snapshot of the queue and the error page before the second start.
  const int queued = window.job().QueueSize();
  const QString errors = EditorText(window.errorPage()->editor());

  // Declines the question about discarding the held list.
  rig.prompts.confirmAnswer = false;
  window.OnStart();
  QCOMPARE(rig.prompts.questions.size(), 1);
  QCOMPARE(rig.prompts.questions[0],
           QString("現在保持されているリスト情報を破棄してもよろしいですか？"));
  // Lets any queued events run before checking that nothing changed.
  QApplication::processEvents();
  QCOMPARE(window.uiState(), int(UI_STOPPED));
  QCOMPARE(window.job().QueueSize(), queued);
  QCOMPARE(EditorText(window.errorPage()->editor()), errors);
}

void MainWindowCrawlTest::closeDuringCrawl_data() {
  QTest::addColumn<bool>("answer");
  QTest::newRow("OK stops and closes when the worker has finished") << true;
  QTest::newRow("Cancel lets the crawl go on") << false;
}

void MainWindowCrawlTest::closeDuringCrawl() {
  QFETCH(bool, answer);
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, "/slowsite.html");
  window.show();
  window.OnStart();
  // Only waits for the first part to be sent, not for the window to show the body being read.
  QTRY_VERIFY_WITH_TIMEOUT(m_slowEntered, kCrawlTimeoutMs);
  rig.prompts.confirmAnswer = answer;
  // close() is refused while the crawl runs; with OK the window closes later, once the worker has
  // finished.
  QVERIFY(!window.close());  // the window stays while the crawl runs
  QCOMPARE(rig.prompts.questions, QStringList{"ダウンロード中ですが終了しますか？"});
  if (answer) {
    // After closing, the window is hidden and the settings files have been written into the
    // program directory.
    QTRY_VERIFY_WITH_TIMEOUT(window.finalised(), kCrawlTimeoutMs);
    QVERIFY(!window.isVisible());
    QVERIFY(platform::fs::IsRegularFile(rig.programDir() + "vodaduz.eza"));
    QVERIFY(platform::fs::IsRegularFile(rig.programDir() + "default.ini"));
  } else {
    // A 50 ms wait gives any deferred close a chance to happen before checking that it did not.
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QVERIFY(window.controller().running());
    // Lets the crawl end; the window stays open and is not finalised.
    m_release = true;
    QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), int(UI_FINISHED), kCrawlTimeoutMs);
    QVERIFY(window.isVisible());
    QVERIFY(!window.finalised());
  }
}

void MainWindowCrawlTest::endActions_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("state");
  QTest::addColumn<bool>("actionsRun");
  // a.html ends normally and runs the end actions; missing.html fetches nothing and skips them.
  QTest::newRow("finished normally") << "/a.html" << int(UI_FINISHED) << true;
  QTest::newRow("nothing fetched") << "/missing.html" << int(UI_NOTHING_FETCHED) << false;
}

void MainWindowCrawlTest::endActions() {
  QFETCH(QString, start);
  QFETCH(int, state);
  QFETCH(bool, actionsRun);
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, start.toStdString());
  Settings& settings = window.job().settings;
  const std::string wave = rig.programDir() + "done.wav";
  // Gives the sound file a path that exists; the rig's fake player records the path instead of
  // playing it.
  std::ofstream(wave) << "RIFF";
  settings.b_SoundWave = 1;
  settings.s_WaveFile = wave;
  settings.b_ShowMessage = 1;
  settings.b_ExitWindows = 1;
  StartAndFinish(window, state);
  if (actionsRun) {
    // QTRY, because the end actions run after the final state is reached.
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.countdowns, 1, kCrawlTimeoutMs);
    QCOMPARE(rig.sound.played, std::vector<std::string>{wave});
    // The settings reached the disk before the power-off was asked for.
    Settings saved;
    // A fresh Settings read from the master file proves the settings were written to disk.
    saved.programDir = rig.programDir();
    saved.ResetSettings();
    LoadMasterFile(saved);
    QCOMPARE(saved.b_ExitWindows, 1);
    QCOMPARE(saved.s_WaveFile, wave);
    QCOMPARE(rig.prompts.finishMessages, 1);
  } else {
    // A short wait before checking that no action ran.
    QTest::qWait(20);
    QVERIFY(rig.sound.played.empty());
    QCOMPARE(rig.prompts.finishMessages, 0);
    QCOMPARE(rig.prompts.countdowns, 0);
    QCOMPARE(window.progressStatusBar()->progress()->caption(),
             QString("何もダウンロードできませんでした"));
  }
}

void MainWindowCrawlTest::missingSoundPlayerIsReportedOnce() {
  WindowRig rig;
  // The rig's sound player reports itself unavailable.
  rig.sound.available = false;
  MainWindow& window = rig.Make();
  window.PlayEndOfCrawlSound(rig.programDir() + "done.wav");
  const QString notice = window.progressStatusBar()->currentMessage();
  // The first failed attempt puts a notice in the status bar naming the player.
  QVERIFY(notice.contains(QStringLiteral("aplay")));
  window.progressStatusBar()->clearMessage();
  window.PlayEndOfCrawlSound(rig.programDir() + "done.wav");
  // After the notice is cleared, a second attempt shows nothing.
  QVERIFY(window.progressStatusBar()->currentMessage().isEmpty());
  QCOMPARE(rig.sound.played.size(), size_t(2));  // each attempt was still made
}

void MainWindowCrawlTest::quietModeClosesByItself() {
  WindowRig rig;
  {
    // Writes the master file before the window exists, so the window reads these settings when it
    // starts.
    Settings settings;
    settings.programDir = rig.programDir();
    settings.ResetSettings();
    LoadMasterFile(settings);
    settings.s_Directory = rig.programDir() + "save";
    settings.b_MakeTitleDir = 0;
    // The URL to crawl is stored in the settings themselves.
    settings.s_Tab_URL = m_server->Url("/a.html");
    SaveMasterFile(settings);
  }
  // Built with true, the window starts the crawl on its own, shows the progress tab and closes
  // itself without any message.
  MainWindow& window = rig.Make(true);
  window.show();
  QCOMPARE(window.tabs()->currentIndex(), 1);
  QTRY_VERIFY_WITH_TIMEOUT(window.finalised(), kCrawlTimeoutMs);
  QVERIFY(!window.isVisible());
  QVERIFY(rig.prompts.messages.isEmpty());
  QVERIFY(platform::fs::IsRegularFile(rig.programDir() + "save/127.0.0.1/a.html"));
}

void MainWindowCrawlTest::downloadSelectedExcluded() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, "/index.html");
  StartAndFinish(window, UI_FINISHED);
  CUrlEdit* excluded = window.excludedPage()->editor();
  const QString other = QString::fromStdString(m_other->Url("/other.html"));
  // Position of the other server's URL in the excluded page's text.
  const int at = excluded->toPlainText().indexOf(other);
  QVERIFY(at >= 0);

  // Without a selection the command does nothing.
  excluded->moveCursor(QTextCursor::Start);
  window.OnDownloadSelectedExcluded();
  QVERIFY(!window.controller().running());

  QTextCursor cursor(excluded->document());
  cursor.setPosition(at);
  // Selects exactly the URL, from its first character to its last.
  cursor.setPosition(at + other.size(), QTextCursor::KeepAnchor);
  excluded->setTextCursor(cursor);
  window.OnDownloadSelectedExcluded();
  QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), int(UI_FINISHED), kCrawlTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!window.controller().running(), kCrawlTimeoutMs);
  QVERIFY(platform::fs::IsRegularFile(rig.programDir() + "save/127.0.0.2/other.html"));
  // The earlier crawl's tree stays; the new server joins it.
  QTreeWidgetItem* root = window.siteTreePage()->tree()->topLevelItem(0);
  QVERIFY(Child(root, "127.0.0.1"));
  QVERIFY(Child(root, "127.0.0.2"));
}

void MainWindowCrawlTest::additionalUrlPage() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, "/a.html");

  // Too short a text asks for a URL; before any crawl nothing starts.
  window.addUrlPage()->editor()->SetText("http://");
  window.addUrlPage()->startButton()->click();
  QCOMPARE(rig.prompts.messages, QStringList{"URLを入力して下さい"});
  // A valid URL before any crawl still starts nothing.
  window.addUrlPage()->editor()->SetText(m_server->Url("/extra.html"));
  window.addUrlPage()->startButton()->click();
  QVERIFY(!window.controller().running());

  StartAndFinish(window, UI_FINISHED);
  // After a crawl the same button fetches extra.html; 2 = a.html plus extra.html, the counters
  // going on from the first crawl.
  window.addUrlPage()->startButton()->click();
  QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), int(UI_FINISHED), kCrawlTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!window.controller().running(), kCrawlTimeoutMs);
  QVERIFY(platform::fs::IsRegularFile(rig.programDir() + "save/127.0.0.1/extra.html"));
  QCOMPARE(window.progressPage()->FieldText(CProgressPage::kFetched), QString("2"));
}

void MainWindowCrawlTest::settingsEditedDuringAFetchAreHeldForTheWorker() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  Configure(window, "/slowsite.html");
  // The accept list is off when the crawl starts.
  window.job().settings.b_AcceptURL = 0;
  window.OnStart();
  QTRY_VERIFY_WITH_TIMEOUT(m_slowEntered, kCrawlTimeoutMs);

  // Tick the first box of the URL filter (accept list on) and press OK.
  QTimer::singleShot(0, [] {
    QTRY_VERIFY(qobject_cast<UrlFilterDialog*>(QApplication::activeModalWidget()));
    auto* dialog = qobject_cast<UrlFilterDialog*>(QApplication::activeModalWidget());
    // The first check box turns the accept list on.
    dialog->findChildren<QCheckBox*>().first()->setChecked(true);
    dialog->accept();
  });
  window.OnUrlFilter();
  // Not written under the running worker: it takes them before its next URL,
  // and here the crawl ends first.
  QCOMPARE(window.job().settings.b_AcceptURL, 0);
  QVERIFY(window.hasPendingSettings());

  m_release = true;
  QTRY_COMPARE_WITH_TIMEOUT(window.uiState(), int(UI_FINISHED), kCrawlTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(!window.controller().running(), kCrawlTimeoutMs);
  // Once the crawl has ended, the pending settings are applied and nothing is left pending.
  QTRY_COMPARE(window.job().settings.b_AcceptURL, 1);
  QVERIFY(!window.hasPendingSettings());
}

QTEST_MAIN(MainWindowCrawlTest)
#include "main_window_crawl_test.moc"
