// The real message boxes of QtUserPrompts (answered by the test), and what
// the desktop effects do without touching the desktop.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "main_window_test_support.h"

namespace {

// Inspects the next message box, then presses `button` on it.
void AnswerBox(QMessageBox::StandardButton button, QString* title, QString* text,
               bool* onTop = nullptr) {
  // The zero-delay timer runs the check only once the event loop turns, and that happens inside
  // the modal box that the prompt call opens. So AnswerBox must be called before the prompt call,
  // or the box would wait with nobody to answer it. The pointers are captured by value, and the
  // strings they point to are locals of the test, which stays blocked in the prompt call until the
  // click.
  QTimer::singleShot(0, [=] {
    // Polls while processing events until a message box is the active modal widget, because the
    // timer may fire before the box is shown.
    QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    *title = box->windowTitle();
    *text = box->text();
    // Optional: only message() passes a flag, and it checks whether the box was asked to stay
    // above other windows.
    if (onTop) *onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // The box must offer this standard button. Clicking it closes the box and hands that button
    // back to the prompt call that is waiting.
    box->button(button)->click();
  });
}

}  // namespace

class UserPromptsTest : public QObject {
  Q_OBJECT

 private slots:
  void message();
  void confirm_data();
  void confirm();
  void finishMessage();
  void soundOfAMissingFileIsSkipped();
  void soundPlayerStartsWithoutWaitingAndKnowsWhenNoneExists();
};

void UserPromptsTest::message() {
  FakeClock clock;
  FakePowerOff power;
  QtUserPrompts prompts(clock, power);
  // The title starts as "unset", so the later compare with an empty QString proves the box's own
  // title was read and is empty, and not left untouched.
  QString title = "unset", text;
  bool onTop = false;
  AnswerBox(QMessageBox::Ok, &title, &text, &onTop);
  prompts.ShowMessage(nullptr, "URLを入力して下さい");
  QCOMPARE(title, QString());
  QCOMPARE(text, QString("URLを入力して下さい"));
  QVERIFY(onTop);
}

// Each row runs confirm() once. The button is stored as an int and cast back to a StandardButton
// when it is fetched.
void UserPromptsTest::confirm_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("answer");
  QTest::newRow("OK") << int(QMessageBox::Ok) << true;
  QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
}

void UserPromptsTest::confirm() {
  QFETCH(int, button);
  QFETCH(bool, answer);
  FakeClock clock;
  FakePowerOff power;
  QtUserPrompts prompts(clock, power);
  QString title, text;
  AnswerBox(static_cast<QMessageBox::StandardButton>(button), &title, &text);
  // Ok must yield true and Cancel false, as the two rows expect.
  QCOMPARE(prompts.AskConfirm(nullptr, "ダウンロード中ですが終了しますか？"), answer);
  QCOMPARE(title, QString("確認"));
  QCOMPARE(text, QString("ダウンロード中ですが終了しますか？"));
}

void UserPromptsTest::finishMessage() {
  FakeClock clock;
  FakePowerOff power;
  QtUserPrompts prompts(clock, power);
  QString title, text;
  AnswerBox(QMessageBox::Ok, &title, &text);
  prompts.ShowFinishMessage(nullptr);
  QCOMPARE(title, QString("Daveriv"));
  QCOMPARE(text, QString("巡回終わりました。"));
  // Showing the finish message must not ask the power-off fake for anything, so its request count
  // stays 0.
  QCOMPARE(power.requests, 0);
}

void UserPromptsTest::soundOfAMissingFileIsSkipped() {
  TempDir dir;
  ProcessSoundPlayer player;
  QVERIFY(!player.PlayWave(dir.path() + "/missing.wav"));
  // Both a missing path and an existing directory return false, and Stop() must still be callable
  // afterwards when nothing was started.
  QVERIFY(!player.PlayWave(dir.path()));  // a directory is no sound
  player.Stop();
}

void UserPromptsTest::soundPlayerStartsWithoutWaitingAndKnowsWhenNoneExists() {
  TempDir dir;
  const std::string wave = dir.path() + "/done.wav";
  // The file holds only four bytes. PlayWave accepts it later, so for this test only the file's
  // existence matters.
  std::ofstream(wave) << "RIFF";
  // A player command that cannot be found makes PlayerAvailable() false, and PlayWave then refuses
  // even an existing file.
  ProcessSoundPlayer missing({QStringLiteral("no-such-sound-player-here")});
  QVERIFY(!missing.PlayerAvailable());
  QVERIFY(!missing.PlayWave(wave));

  // A stand-in player that takes its time: PlayWave returns while it runs.
  const std::string script = dir.path() + "/slow-player";
  // exec makes the sleep the process itself, so stopping the started process ends the sleep, with
  // 60 seconds to spare before it would exit on its own.
  std::ofstream(script) << "#!/bin/sh\nexec sleep 60\n";
  // Owner read, write and execute rights let the script be started directly by its path.
  QFile::setPermissions(QString::fromStdString(script),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ProcessSoundPlayer slow({QString::fromStdString(script)});
  QVERIFY(slow.PlayerAvailable());
  QVERIFY(!slow.PlayWave(dir.path() + "/none.wav"));  // refused before any start
  QVERIFY(slow.PlayWave(wave));
  // PlayWave returns before the process is up, so this waits, with the usual retry timeout, until
  // it reaches Running.
  QTRY_COMPARE(slow.process()->state(), QProcess::Running);
  slow.Stop();
  // Checked at once with no wait, so Stop() must already have ended the process when it returns.
  QCOMPARE(slow.process()->state(), QProcess::NotRunning);
}

QTEST_MAIN(UserPromptsTest)
#include "user_prompts_test.moc"
