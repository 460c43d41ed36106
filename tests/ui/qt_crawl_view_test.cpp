// QtCrawlView: calls from a worker thread reach the window in order on the
// GUI thread; the end-of-crawl message blocks the worker until answered;
// progress updates are gathered with a reset kept in its place; after
// Detach nothing reaches the window and a waiting worker is released.
#include "ui/qt_crawl_view.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "main_window_test_support.h"
#include "ui/progress_page.h"
#include "ui/result_pages.h"
#include "ui/url_edit.h"

namespace {

// Records on which thread the finish message was shown.
class ThreadCheckingPrompts : public FakePrompts {
 public:
  void ShowFinishMessage(QWidget* parent) override {
    onGuiThread = QThread::currentThread() == qApp->thread();
    FakePrompts::ShowFinishMessage(parent);
  }
  bool onGuiThread = false;
};

}  // namespace

class QtCrawlViewTest : public QObject {
  Q_OBJECT

 private slots:
  void workerCallsArriveInOrder();
  void finishMessageBlocksTheWorker();
  void resetKeepsItsPlaceAmongUpdates();
  void detachReleasesAndSilences();
};

void QtCrawlViewTest::workerCallsArriveInOrder() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  QtCrawlView view(window, window.job());
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) view.AddErrorLine("Error : " + std::to_string(i), false);
    view.SetProgressField(ProgressField::Url, "http://a.example/");
    view.ShowCounters(3, 1, 200, 25);
  });
  worker.join();
  // Nothing is shown before the GUI thread runs its queue.
  QCOMPARE(window.errorPage()->editor()->toPlainText(), QString());
  QTRY_COMPARE(window.progressPage()->FieldText(CProgressPage::kFailed), QString("200"));
  const QStringList lines =
      window.errorPage()->editor()->toPlainText().split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 200);
  for (int i = 0; i < 200; ++i) QCOMPARE(lines[i], QString("Error : %1").arg(i));
  QCOMPARE(window.progressPage()->FieldText(CProgressPage::kUrl), QString("http://a.example/"));
}

void QtCrawlViewTest::finishMessageBlocksTheWorker() {
  WindowRig rig;
  ThreadCheckingPrompts prompts;
  MainWindow window(rig.programDir(), false, {rig.clock, prompts, rig.sound, rig.opener});
  QtCrawlView view(window, window.job());
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    view.ShowFinishMessage();
    returned = true;
  });
  QTRY_VERIFY(returned);  // the GUI thread served it
  worker.join();
  QCOMPARE(prompts.finishMessages, 1);
  QVERIFY(prompts.onGuiThread);
}

void QtCrawlViewTest::resetKeepsItsPlaceAmongUpdates() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  QtCrawlView view(window, window.job());
  std::thread worker([&] {
    view.SetProgressField(ProgressField::Title, "old title");
    view.SetProgressField(ProgressField::Url, "http://old.example/");
    view.ResetProgress();
    view.SetProgressField(ProgressField::Url, "http://new.example/");
  });
  worker.join();
  QTRY_COMPARE(window.progressPage()->FieldText(CProgressPage::kUrl),
               QString("http://new.example/"));
  QCOMPARE(window.progressPage()->FieldText(CProgressPage::kTitle), QString("-"));
}

void QtCrawlViewTest::detachReleasesAndSilences() {
  WindowRig rig;
  MainWindow& window = rig.Make();
  QtCrawlView view(window, window.job());
  view.Detach();
  std::thread worker([&] {
    view.ShowFinishMessage();  // returns without the GUI thread
    view.RunShutdownCountdown();
    view.AddErrorLine("late", false);
  });
  worker.join();
  view.DrainBlockingCalls();
  QTest::qWait(10);
  QCOMPARE(rig.prompts.finishMessages, 0);
  QCOMPARE(rig.prompts.countdowns, 0);
  QCOMPARE(window.errorPage()->editor()->toPlainText(), QString());
}

QTEST_MAIN(QtCrawlViewTest)
#include "qt_crawl_view_test.moc"
