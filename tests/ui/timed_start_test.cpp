// The timed start through the window's one-second tick, with a fake clock:
// a crawl starts at the first tick of the set minute, once, and the latch
// clears in the following minute.
#include <QTest>

#include "main_window_test_support.h"
#include "settings/profiles.h"
#include "settings/start_time.h"
#include "ui/url_edit.h"
#include "ui/url_page.h"

namespace {

constexpr int kTimeoutMs = 30000;

}  // namespace

class TimedStartTest : public QObject {
  Q_OBJECT

 private slots:
  void startsInTheSetMinute_data();
  void startsInTheSetMinute();
  void onceInTheMinuteThenAgainNextDay();
  void latchIsSavedWithTheProfile();
  void offWithoutTheSwitch();

 private:
  // A window whose crawl fails at once (nothing listens on the port).
  MainWindow& Prepare(WindowRig& rig, int word);
  // Ticks once at day/hour:minute; true when that tick started a crawl.
  bool TickAt(WindowRig& rig, int day, int hour, int minute);
};

MainWindow& TimedStartTest::Prepare(WindowRig& rig, int word) {
  MainWindow& window = rig.Make();
  Settings& settings = window.job().settings;
  settings.s_Directory = rig.programDir() + "save";
  settings.b_AutoTimer = 1;
  settings.nAutoStartTime = word;
  settings.n_RetryCnt = 0;
  window.controller().SetSleepForTesting([](int) {});
  window.urlPage()->editor()->SetText("http://127.0.0.1:1/nothing-here.html");
  return window;
}

bool TimedStartTest::TickAt(WindowRig& rig, int day, int hour, int minute) {
  MainWindow& window = *rig.window;
  rig.clock.local.day = day;
  rig.clock.local.hour = hour;
  rig.clock.local.minute = minute;
  // A start records the crawl's start time; a fresh "now" for every tick
  // tells whether this tick started one (the crawl itself may already be
  // over, nothing listens on its port).
  rig.clock.seconds += 1000;
  window.OnTimerTick();
  const bool started = window.job().crawlStartTime == rig.clock.seconds;
  if (started) {
    const bool finished = QTest::qWaitFor(
        [&] { return !window.controller().running() && window.uiState() == UI_NOTHING_FETCHED; },
        kTimeoutMs);
    // Recorded as a failure of the calling test, which then goes on.
    QTest::qVerify(finished, "crawl finished", "", __FILE__, __LINE__);
  }
  return started;
}

void TimedStartTest::startsInTheSetMinute_data() {
  QTest::addColumn<int>("word");
  QTest::addColumn<int>("day");
  QTest::addColumn<int>("hour");
  QTest::addColumn<int>("minute");
  QTest::addColumn<bool>("starts");
  QTest::newRow("AM 10:30 at 10:30")
      << BuildStartTimeWord(true, false, 0, 10, 30) << 15 << 10 << 30 << true;
  QTest::newRow("AM 10:30 at 10:31")
      << BuildStartTimeWord(true, false, 0, 10, 30) << 15 << 10 << 31 << false;
  QTest::newRow("PM 0:00 is noon")
      << BuildStartTimeWord(false, false, 0, 0, 0) << 15 << 12 << 0 << true;
  QTest::newRow("AM 0:00 is midnight")
      << BuildStartTimeWord(true, false, 0, 0, 0) << 15 << 0 << 0 << true;
  QTest::newRow("PM 0:00 not at midnight")
      << BuildStartTimeWord(false, false, 0, 0, 0) << 15 << 0 << 0 << false;
  QTest::newRow("day given, today")
      << BuildStartTimeWord(true, true, 15, 9, 0) << 15 << 9 << 0 << true;
  QTest::newRow("day given, another day")
      << BuildStartTimeWord(true, true, 16, 9, 0) << 15 << 9 << 0 << false;
  QTest::newRow("day 0 never comes")
      << BuildStartTimeWord(true, true, 0, 9, 0) << 15 << 9 << 0 << false;
}

void TimedStartTest::startsInTheSetMinute() {
  QFETCH(int, word);
  QFETCH(int, day);
  QFETCH(int, hour);
  QFETCH(int, minute);
  QFETCH(bool, starts);
  WindowRig rig;
  Prepare(rig, word);
  QCOMPARE(TickAt(rig, day, hour, minute), starts);
}

void TimedStartTest::onceInTheMinuteThenAgainNextDay() {
  WindowRig rig;
  MainWindow& window = Prepare(rig, BuildStartTimeWord(true, false, 0, 10, 0));
  QVERIFY(TickAt(rig, 15, 10, 0));
  QVERIFY(window.job().settings.nAutoStartTime & kTimerLatch);
  QVERIFY(!TickAt(rig, 15, 10, 0));  // the same minute: latched
  QVERIFY(!TickAt(rig, 15, 10, 1));  // the next minute clears the latch
  QVERIFY(!(window.job().settings.nAutoStartTime & kTimerLatch));
  QVERIFY(TickAt(rig, 16, 10, 0));  // the same time the next day
}

void TimedStartTest::latchIsSavedWithTheProfile() {
  WindowRig rig;
  MainWindow& window = Prepare(rig, BuildStartTimeWord(true, false, 0, 10, 0));
  QVERIFY(TickAt(rig, 15, 10, 0));
  QVERIFY(window.close());
  Settings saved;
  saved.programDir = rig.programDir();
  saved.ResetSettings();
  LoadMasterFile(saved);
  QVERIFY(saved.nAutoStartTime & kTimerLatch);

  // Started again within that minute, the program does not start again.
  rig.window.reset();
  rig.Make();
  rig.window->controller().SetSleepForTesting([](int) {});
  QVERIFY(!TickAt(rig, 15, 10, 0));
}

void TimedStartTest::offWithoutTheSwitch() {
  WindowRig rig;
  MainWindow& window = Prepare(rig, BuildStartTimeWord(true, false, 0, 10, 0));
  window.job().settings.b_AutoTimer = 0;
  QVERIFY(!TickAt(rig, 15, 10, 0));
  QVERIFY(!(window.job().settings.nAutoStartTime & kTimerLatch));
}

QTEST_MAIN(TimedStartTest)
#include "timed_start_test.moc"
