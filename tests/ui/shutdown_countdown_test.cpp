// The power-off countdown with a fake tick clock and a fake power-off:
// nothing waits eleven seconds and nothing is powered off.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "main_window_test_support.h"
#include "ui/desktop_effects.h"
#include "ui/shutdown_countdown_dialog.h"

// Drives ShutdownCountdownDialog with a FakeClock whose tickMs the test moves by hand and a
// FakePowerOff that counts requests. It calls OnTimer directly instead of waiting on the dialog's
// 300 ms timer. Every test builds its own clock, power-off and dialog, so nothing carries over
// between tests. The checks cover the opening widgets, the label and bar after a number of 1001 ms
// steps, the rule that a step needs more than 1000 ms, cancelling, a refused power-off and the
// refusal texts.
class ShutdownCountdownTest : public QObject {
  Q_OBJECT

 private slots:
  void opens();
  void steps_data();
  void steps();
  void noStepWithinASecond();
  void cancelStopsEverything();
  void refusedPowerOffSaysWhyAndCloses();
  void refusalTexts();
};

void ShutdownCountdownTest::opens() {
  FakeClock clock;
  FakePowerOff power;
  ShutdownCountdownDialog dialog(clock, power);
  QCOMPARE(dialog.windowTitle(), QString("コンピュータの電源を切ります"));
  QCOMPARE(dialog.secondsLabel()->text(), QString("10秒"));
  QCOMPARE(dialog.progressBar()->minimum(), 0);
  QCOMPARE(dialog.progressBar()->maximum(), 10);
  QCOMPARE(dialog.cancelButton()->text(), QString("ｷｬﾝｾﾙ"));
  QVERIFY(dialog.timer()->isActive());
  QCOMPARE(dialog.timer()->interval(), 300);
}

// The label trails one step. One 1001 ms step still shows 10秒 with the bar at 0, and two steps
// show 9秒 with the bar at 1. The eleventh step (11011 ms of fake time) shows 0秒, fills the bar and
// asks for one power-off, and later steps ask for none.
void ShutdownCountdownTest::steps_data() {
  QTest::addColumn<int>("steps");
  QTest::addColumn<QString>("label");
  QTest::addColumn<int>("bar");
  QTest::addColumn<int>("powerOffs");
  QTest::newRow("first step stays at 10") << 1 << "10秒" << 0 << 0;
  QTest::newRow("second step") << 2 << "9秒" << 1 << 0;
  QTest::newRow("tenth step") << 10 << "1秒" << 9 << 0;
  QTest::newRow("eleventh step powers off") << 11 << "0秒" << 10 << 1;
  QTest::newRow("nothing after that") << 14 << "0秒" << 10 << 1;
}

void ShutdownCountdownTest::steps() {
  QFETCH(int, steps);
  QFETCH(QString, label);
  QFETCH(int, bar);
  QFETCH(int, powerOffs);
  FakeClock clock;
  FakePowerOff power;
  ShutdownCountdownDialog dialog(clock, power);
  for (int i = 0; i < steps; ++i) {
    clock.tickMs += 1001;
    dialog.OnTimer();
  }
  QCOMPARE(dialog.secondsLabel()->text(), label);
  QCOMPARE(dialog.progressBar()->value(), bar);
  QCOMPARE(power.requests, powerOffs);
  // The timer runs exactly while no power-off has been asked for.
  QCOMPARE(dialog.timer()->isActive(), powerOffs == 0);
}

void ShutdownCountdownTest::noStepWithinASecond() {
  FakeClock clock;
  FakePowerOff power;
  ShutdownCountdownDialog dialog(clock, power);
  for (int i = 0; i < 20; ++i) {
    clock.tickMs += 50;  // 1000 ms in all: not more than a second
    dialog.OnTimer();
  }
  // Twenty 50 ms steps reach exactly 1000 ms and leave the count at 10; one more millisecond makes
  // 1001 ms and the count drops to 9.
  QCOMPARE(dialog.remainingSeconds(), 10);
  clock.tickMs += 1;
  dialog.OnTimer();
  QCOMPARE(dialog.remainingSeconds(), 9);
}

void ShutdownCountdownTest::cancelStopsEverything() {
  FakeClock clock;
  FakePowerOff power;
  ShutdownCountdownDialog dialog(clock, power);
  dialog.show();
  clock.tickMs += 1001;
  dialog.OnTimer();
  dialog.cancelButton()->click();
  QVERIFY(!dialog.timer()->isActive());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  // qWait lets queued timer events run while the fake clock moves twelve seconds on, and still no
  // power-off may be asked for.
  for (int i = 0; i < 12; ++i) {
    clock.tickMs += 1001;
    QTest::qWait(1);
  }
  QCOMPARE(power.requests, 0);
}

void ShutdownCountdownTest::refusedPowerOffSaysWhyAndCloses() {
  FakeClock clock;
  FakePowerOff power;
  power.answer = false;
  power.reason = QStringLiteral("権限がありません");
  ShutdownCountdownDialog dialog(clock, power);
  dialog.show();
  for (int i = 0; i < 14; ++i) {
    clock.tickMs += 1001;
    dialog.OnTimer();
  }
  QCOMPARE(power.requests, 1);
  // A refusal leaves the dialog open, puts the failure text and the reason in the seconds label,
  // and turns the cancel button into a close button.
  QVERIFY(dialog.powerOffRefused());
  QVERIFY(dialog.isVisible());
  QVERIFY(
      dialog.secondsLabel()->text().startsWith(QString("コンピュータの電源を切れませんでした。")));
  QVERIFY(dialog.secondsLabel()->text().contains(QString("権限がありません")));
  QCOMPARE(dialog.cancelButton()->text(), QString("閉じる"));
  dialog.cancelButton()->click();
  QVERIFY(!dialog.isVisible());
}

void ShutdownCountdownTest::refusalTexts() {
  // Known D-Bus error names map to fixed advice about permission, polkit or systemd-logind; for
  // OperationInProgress the text instead ends with the message passed in.
  QVERIFY(PowerOffRefusalText("org.freedesktop.DBus.Error.AccessDenied", "x").contains("権限"));
  QVERIFY(PowerOffRefusalText("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
                              "Interactive authentication required.")
              .contains("polkit"));
  QVERIFY(PowerOffRefusalText("org.freedesktop.DBus.Error.ServiceUnknown", "x")
              .contains("systemd-logind"));
  QVERIFY(PowerOffRefusalText("org.freedesktop.login1.OperationInProgress", "busy now")
              .endsWith("busy now"));
}

QTEST_MAIN(ShutdownCountdownTest)
#include "shutdown_countdown_test.moc"
