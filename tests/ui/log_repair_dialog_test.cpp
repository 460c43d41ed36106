// The history-log repair dialog against real widgets and real files, and
// the real message boxes the tools show.
#include "ui/log_repair_dialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "engine/crawl_job.h"
#include "platform/fs.h"
#include "tool_dialog_test_support.h"
#include "ui/tool_dialogs.h"
#include "web/history_log.h"

namespace {

// Converts a Qt path into the name platform::fs expects.
std::string Internal(const QString& path) {
  return platform::fs::FromNativeName(path.toStdString());
}

void WriteFile(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QVERIFY(platform::fs::WriteWholeFile(Internal(path), bytes));
}

// A failed read leaves bytes empty and is not checked, so a missing file reads as "".
std::string ReadFile(const QString& path) {
  std::string bytes;
  platform::fs::ReadWholeFile(Internal(path), bytes);
  return bytes;
}

// One log entry in the layout the log uses, ending in <br> and CRLF; only the link varies.
std::string Entry(const std::string& link) {
  return "2011/07/01 08:15 : <a href=\"" + link + "\">t</a> : u<br>\r\n";
}

}  // namespace

class LogRepairDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test slot: fresh temporary directory and fresh fake prompts.
  void init() {
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_dir = m_temp->path();
    m_prompts = std::make_unique<FakeToolPrompts>();
  }
  void cleanup() {
    m_prompts.reset();
    m_temp.reset();
  }

  void showsItsControls() {
    // The path passed to the constructor goes into the field verbatim.
    LogRepairDialog dialog(*m_prompts, "/logs/Log.html");
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("履歴HTMLの修正"));
    QStringList groups;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) groups << group->title();
    QCOMPARE(
        groups,
        QStringList{QStringLiteral("重複したリンクと存在しないファイルへのリンクを削除します")});
    QCOMPARE(dialog.pathEdit()->text(), QStringLiteral("/logs/Log.html"));
    QCOMPARE(dialog.browseButton()->text(), QStringLiteral("参照"));
    QCOMPARE(dialog.runButton()->text(), QStringLiteral("実行"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    SaveScreenshot(dialog, "log_repair_dialog");

    m_prompts->fileAnswer = "/other/Log.html";
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    // Browse starts the file prompt at the field's current text, then puts the answer into the
    // field.
    QCOMPARE(m_prompts->fileStarts, QStringList{"/logs/Log.html"});
    QCOMPARE(dialog.pathEdit()->text(), QStringLiteral("/other/Log.html"));
  }

  void runRepairsTheLog() {
    // Only a/index.html exists on disk; gone.html is never written.
    WriteFile(m_dir + "/a/index.html", "a");
    const QString log = m_dir + "/Log.html";
    // The log holds an existing link, a missing one and a duplicate of the first; links resolve
    // against the log's directory.
    WriteFile(log, std::string(kHistoryHeader) + Entry("a/index.html") + Entry("gone.html") +
                       Entry("a/index.html") + kHistoryFooter);
    LogRepairDialog dialog(*m_prompts, Internal(log));
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("終了しました")});
    // The repair runs with no confirmation asked.
    QVERIFY(m_prompts->confirmations.isEmpty());
    // Only the first entry is left between header and footer: gone.html is dropped as missing, the
    // second a/index.html as a duplicate.
    QCOMPARE(ReadFile(log), std::string(kHistoryHeader) + Entry("a/index.html") + kHistoryFooter);
  }

  // A missing file and an empty field give the same message; a directory exists but cannot be
  // read, and gets the other message.
  void badInputShowsItsMessage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << "none.html" << QStringLiteral("ファイルが見つかりません");
    QTest::newRow("empty field") << "" << QStringLiteral("ファイルが見つかりません");
    QTest::newRow("a directory cannot be read")
        << "sub" << QStringLiteral("ファイルに書き込めません");
  }
  void badInputShowsItsMessage() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QDir().mkpath(m_dir + "/sub");
    LogRepairDialog dialog(*m_prompts, "");
    dialog.pathEdit()->setText(name.isEmpty() ? QString() : m_dir + "/" + name);
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->messages, QStringList{message});
    // None of the refused runs creates the file it was pointed at.
    QVERIFY(!QFileInfo::exists(m_dir + "/none.html"));
  }

  // The field starts with the opener's path if given; otherwise with the last log if that file
  // exists; otherwise with Log.html in the program directory. LAST and PROGRAM are replaced with
  // temporary paths when the row runs.
  void openedWithTheLastLogOrTheProgramDirectorysLog_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("lastLog");
    QTest::addColumn<QString>("expected");
    QTest::newRow("given by the opener") << "/given/Log.html"
                                         << ""
                                         << "/given/Log.html";
    QTest::newRow("last log exists") << ""
                                     << "LAST"
                                     << "LAST";
    QTest::newRow("last log gone") << ""
                                   << "/gone/Log.html"
                                   << "PROGRAM/Log.html";
    QTest::newRow("no last log") << ""
                                 << ""
                                 << "PROGRAM/Log.html";
  }
  void openedWithTheLastLogOrTheProgramDirectorysLog() {
    QFETCH(QString, initial);
    QFETCH(QString, lastLog);
    QFETCH(QString, expected);
    // A real file, so the "last log exists" row finds it on disk.
    const QString last = m_dir + "/save/Log.html";
    WriteFile(last, "x");
    lastLog.replace("LAST", last);
    // For example, "PROGRAM/Log.html" becomes the temporary directory plus "/program/Log.html".
    expected.replace("LAST", last).replace("PROGRAM", m_dir + "/program");

    CrawlJob job;
    // programDir ends in a separator, which the expected path with "/Log.html" appended relies on.
    job.settings.programDir = Internal(m_dir) + "/program/";
    job.settings.s_last_htmllog = Internal(lastLog);
    QString seen;
    InspectWhenShown<LogRepairDialog>(
        [&](LogRepairDialog* dialog) { seen = dialog->pathEdit()->text(); });
    // An empty initial converts to an empty path, which counts as not given.
    ShowLogRepairDialog(nullptr, job, Internal(initial));
    QCOMPARE(seen, expected);
    QCOMPARE(QString::fromStdString(job.settings.s_last_htmllog), lastLog);  // left as it was
  }

  void realPromptsUseTheToolsBoxes() {
    // QtToolPrompts shows real QMessageBox windows; the inspect callbacks read and press them.
    QtToolPrompts prompts;
    QString caption = "unset";
    QString text;
    bool onTop = false;
    InspectWhenShown<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      text = box->text();
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    prompts.ShowMessage(nullptr, QStringLiteral("終了しました"));
    // The message box has an empty caption, shows the text as given and stays on top.
    QCOMPARE(caption, QString());
    QCOMPARE(text, QStringLiteral("終了しました"));
    QVERIFY(onTop);

    InspectWhenShown<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      // The confirmation offers both OK and Cancel; pressing OK makes AskConfirm return true,
      // pressing Cancel makes it return false.
      QVERIFY(box->button(QMessageBox::Cancel));
      box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(prompts.AskConfirm(nullptr, QStringLiteral("実行します")));
    QCOMPARE(caption, QStringLiteral("確認"));
    InspectWhenShown<QMessageBox>(
        [&](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    QVERIFY(!prompts.AskConfirm(nullptr, QStringLiteral("実行します")));
  }

 private:
  std::unique_ptr<QTemporaryDir> m_temp;
  QString m_dir;
  std::unique_ptr<FakeToolPrompts> m_prompts;
};

QTEST_MAIN(LogRepairDialogTest)
#include "log_repair_dialog_test.moc"
