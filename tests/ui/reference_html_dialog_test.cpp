// The reference HTML dialog against real widgets and a real temporary tree.
#include "ui/reference_html_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "platform/clock.h"
#include "platform/fs.h"
#include "tool_dialog_test_support.h"
#include "ui/tool_dialogs.h"
#include "web/history_log.h"

namespace {

const QString kDefaults =
    "index.*htm*\n*frame*htm*\n*top*htm*\n*main*htm*\n*title*htm*\n*home*htm*\nmenu.*htm*\n"
    "*index*htm*\n";

// Creates any missing parent folders, writes the bytes under the name FromNativeName gives, then
// sets the modification time to 08:15 local time on the given day of July 2011. The day decides
// what the index shows: day 2 becomes "2011/07/02 08:15" in the expected text. QVERIFY in a void
// helper returns only from the helper, so a failed step is recorded but the calling test goes on.
void WriteFile(const QString& path, const std::string& bytes, int day) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const std::string internal = platform::fs::FromNativeName(path.toStdString());
  QVERIFY(platform::fs::WriteWholeFile(internal, bytes));
  int64_t seconds = 0;
  QVERIFY(platform::LocalToUnix({2011, 7, day, 8, 15, 0, 0}, seconds));
  QVERIFY(platform::fs::SetModifiedTime(internal, seconds));
}

// Ignores ReadWholeFile's result. A file that cannot be read shows up as a mismatch in the
// comparison that follows.
std::string ReadFile(const QString& path) {
  std::string bytes;
  platform::fs::ReadWholeFile(platform::fs::FromNativeName(path.toStdString()), bytes);
  return bytes;
}

// findChildren searches recursively by default, so labels nested inside group boxes or layouts are
// collected too.
QStringList LabelTexts(QWidget& widget) {
  QStringList texts;
  for (QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

}  // namespace

// QtTest calls init before and cleanup after every test function and every data row. Each case
// therefore gets a fresh temporary tree under m_top and a fresh FakeToolPrompts whose recorded
// prompts start empty.
class ReferenceHtmlDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_top = m_temp->path();
    m_prompts = std::make_unique<FakeToolPrompts>();
  }
  // Drops the prompts first, then the temporary directory. QTemporaryDir deletes the tree when it
  // is destroyed.
  void cleanup() {
    m_prompts.reset();
    m_temp.reset();
  }

  void showsItsControls() {
    ReferenceHtmlDialog dialog(*m_prompts, "/some/dir");
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("参照HTML作成"));
    QCOMPARE(dialog.directoryEdit()->text(), QStringLiteral("/some/dir"));
    QCOMPARE(dialog.pruneCheck()->text(),
             QStringLiteral("ファイルが見つかった場合、それ以下のディレクトリを検索しない"));
    QVERIFY(!dialog.pruneCheck()->isChecked());
    QCOMPARE(dialog.patternsEdit()->toPlainText(), kDefaults);
    QCOMPARE(dialog.browseButton()->text(), QStringLiteral("参照"));
    QCOMPARE(dialog.addDefaultsButton()->text(), QStringLiteral("index系html追加"));
    QCOMPARE(dialog.runButton()->text(), QStringLiteral("実行"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    const QStringList labels = LabelTexts(dialog);
    QVERIFY(labels.contains(QStringLiteral("ディレクトリ")));
    QVERIFY(labels.contains(QStringLiteral("例：全てのファイルの場合、*.*。")));
    QVERIFY(labels.contains(QStringLiteral("（注）ファイルは上から順番に\n検索されます。")));
    QStringList groups;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) groups << group->title();
    QCOMPARE(groups, QStringList{QStringLiteral("検索するファイル名")});
    SaveScreenshot(dialog, "reference_html_dialog");
  }

  // "*home*htm*" is already present, so it is not added again. The other defaults follow in their
  // default order, and a line break is inserted after "*.gif", which had none. A second click
  // finds every default present and leaves the text unchanged.
  void addButtonAppendsOnlyMissingDefaults() {
    ReferenceHtmlDialog dialog(*m_prompts, "");
    dialog.patternsEdit()->setPlainText("*home*htm*\n*.gif");
    QTest::mouseClick(dialog.addDefaultsButton(), Qt::LeftButton);
    QCOMPARE(dialog.patternsEdit()->toPlainText(),
             QStringLiteral("*home*htm*\n*.gif\nindex.*htm*\n*frame*htm*\n*top*htm*\n"
                            "*main*htm*\n*title*htm*\nmenu.*htm*\n*index*htm*\n"));
    const QString once = dialog.patternsEdit()->toPlainText();
    QTest::mouseClick(dialog.addDefaultsButton(), Qt::LeftButton);
    QCOMPARE(dialog.patternsEdit()->toPlainText(), once);
  }

  // The folder prompt is opened on the field's current text, and its answer replaces that text. An
  // empty answer counts as a cancel.
  void browseStartsAtTheFieldAndTakesTheChoice() {
    ReferenceHtmlDialog dialog(*m_prompts, "/start");
    m_prompts->folderAnswer = "/chosen";
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->folderStarts, QStringList{"/start"});
    QCOMPARE(dialog.directoryEdit()->text(), QStringLiteral("/chosen"));
    m_prompts->folderAnswer.clear();  // cancelled: the field keeps its text
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    QCOMPARE(dialog.directoryEdit()->text(), QStringLiteral("/chosen"));
  }

  // An empty directory column tests m_top plus "/", which exists. The two rows that name no
  // directory produce no confirmation, so the directory is checked before the "実行します" question.
  // Only a confirmed run writes Log.html.
  void runMessages_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("confirmations");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("written");
    const QStringList ask{QStringLiteral("実行します")};
    QTest::newRow("missing directory")
        << "none" << true << QStringList()
        << QStringList{QStringLiteral("ディレクトリが見つかりません")} << false;
    QTest::newRow("a file, not a directory")
        << "a/index.html" << true << QStringList()
        << QStringList{QStringLiteral("ディレクトリが見つかりません")} << false;
    QTest::newRow("cancelled at the question") << "" << false << ask << QStringList() << false;
    QTest::newRow("run") << "" << true << ask << QStringList{QStringLiteral("終了しました")}
                         << true;
  }
  void runMessages() {
    QFETCH(QString, directory);
    QFETCH(bool, confirm);
    QFETCH(QStringList, confirmations);
    QFETCH(QStringList, messages);
    QFETCH(bool, written);
    WriteFile(m_top + "/a/index.html", "<title>Site A</title>", 3);
    ReferenceHtmlDialog dialog(*m_prompts, "");
    dialog.directoryEdit()->setText(m_top + "/" + directory);
    m_prompts->confirmAnswer = confirm;
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->confirmations, confirmations);
    QCOMPARE(m_prompts->messages, messages);
    QCOMPARE(QFileInfo::exists(m_top + "/Log.html"), written);
  }

  // With pruning on, each folder contributes one entry. In a, index.html matches a pattern above
  // menu.html, and menu.html does not appear. b/home.html (day 2) comes before a/index.html (day
  // 3), so the order follows the modification date rather than the path. Each line links the
  // relative path, shows the absolute path in red, and ends in CRLF.
  void runWritesTheIndexByteForByte() {
    WriteFile(m_top + "/a/index.html", "<title>Site A</title>", 3);
    WriteFile(m_top + "/a/menu.html", "<title>Menu</title>", 4);
    WriteFile(m_top + "/b/home.html", "<title>Home B</title>", 2);
    ReferenceHtmlDialog dialog(*m_prompts, platform::fs::FromNativeName(m_top.toStdString()));
    dialog.pruneCheck()->setChecked(true);
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("終了しました")});
    const std::string top = m_top.toStdString();
    const std::string expected =
        std::string(kHistoryHeader) +
        "2011/07/02 08:15 : <a href=\"b/home.html\">Home B</a> : " + "<font color=red>" + top +
        "/b/home.html</font><br>\r\n" +
        "2011/07/03 08:15 : <a href=\"a/index.html\">Site A</a> : <font color=red>" + top +
        "/a/index.html</font><br>\r\n" + kHistoryFooter;
    QCOMPARE(ReadFile(m_top + "/Log.html"), expected);
    QCOMPARE(dialog.lastOutput(), top + "/Log.html");

    // A second run does not overwrite the first index.
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    // The second run leaves Log.html as it was and writes its index under the next free name,
    // Log1.html.
    QCOMPARE(ReadFile(m_top + "/Log.html"), expected);
    QVERIFY(QFileInfo::exists(m_top + "/Log1.html"));
  }

  // The zero-delay timer set up in onConfirm can only fire if the run gives the event loop a turn
  // while it works. sawRunning proves it does, and that the run button is disabled meanwhile. The
  // click returns only after the cancelled run has ended, with no message and no Log.html. A
  // second Cancel, once idle, closes the dialog.
  void cancelDuringTheRunStopsWithoutWriting() {
    for (int i = 0; i < 30; ++i) {
      WriteFile(m_top + QStringLiteral("/d%1/index.html").arg(i), "<title>x</title>", 1);
    }
    ReferenceHtmlDialog dialog(*m_prompts, platform::fs::FromNativeName(m_top.toStdString()));
    dialog.show();
    bool sawRunning = false;
    m_prompts->onConfirm = [&] {
      QTimer::singleShot(0, &dialog, [&] {
        sawRunning = dialog.isRunning() && !dialog.runButton()->isEnabled();
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
      });
    };
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QVERIFY(sawRunning);
    QVERIFY(!dialog.isRunning());
    QVERIFY(dialog.isVisible());  // Cancel stopped the run, not the dialog
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(!QFileInfo::exists(m_top + "/Log.html"));
    QVERIFY(dialog.runButton()->isEnabled());
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);  // now it closes
    QVERIFY(!dialog.isVisible());
  }

  // ShowReferenceHtmlDialog opens the dialog itself, so the hook inspects it once it is shown. The
  // save folder is used as it is, trailing slash included.
  void menuEntryOpensTheDialogOnTheSaveFolder() {
    CrawlJob job;
    job.settings.s_Directory = "/saved/sites/";
    QString seenDirectory;
    InspectWhenShown<ReferenceHtmlDialog>(
        [&](ReferenceHtmlDialog* dialog) { seenDirectory = dialog->directoryEdit()->text(); });
    ShowReferenceHtmlDialog(nullptr, job);
    QCOMPARE(seenDirectory, QStringLiteral("/saved/sites/"));
  }

 private:
  std::unique_ptr<QTemporaryDir> m_temp;
  QString m_top;
  std::unique_ptr<FakeToolPrompts> m_prompts;
};

QTEST_MAIN(ReferenceHtmlDialogTest)
#include "reference_html_dialog_test.moc"
