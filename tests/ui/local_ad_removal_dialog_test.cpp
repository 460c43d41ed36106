// The local advertising-removal dialog against real widgets and a real tree.
#include "ui/local_ad_removal_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "engine/crawl_job.h"
#include "platform/fs.h"
#include "tool_dialog_test_support.h"
#include "ui/tool_dialogs.h"

namespace {

// The ad sits between the two marker comments; once the markers and everything between them are
// removed, the page equals kCleanPage.
const std::string kAdPage = "<html>a<!--ad-->AD<!--/ad-->b</html>";
const std::string kCleanPage = "<html>ab</html>";
const std::string kRule = "ads.com;<!--ad-->;0;<!--/ad-->;0;0;0;";

void WriteFile(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QVERIFY(platform::fs::WriteWholeFile(platform::fs::FromNativeName(path.toStdString()), bytes));
}

// A failed read leaves bytes empty, and the result of ReadWholeFile is not checked, so a missing
// file compares as "".
std::string ReadFile(const QString& path) {
  std::string bytes;
  platform::fs::ReadWholeFile(platform::fs::FromNativeName(path.toStdString()), bytes);
  return bytes;
}

}  // namespace

class LocalAdRemovalDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_top = m_temp->path();
    m_prompts = std::make_unique<FakeToolPrompts>();
    WriteFile(m_top + "/www.ads.com/index.html", kAdPage);
    // "notes" has no extension, so it does not match the default pattern *.*htm* and must stay
    // untouched by a run.
    WriteFile(m_top + "/www.ads.com/notes", kAdPage);
    // Same markers, but the directory name does not contain ads.com, so the rule must not reach
    // this file.
    WriteFile(m_top + "/other.jp/index.html", kAdPage);
  }
  void cleanup() {
    m_prompts.reset();
    m_temp.reset();
  }

  void showsItsControls() {
    LocalAdRemovalDialog dialog(*m_prompts, {kRule});
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("広告削除設定に従ってローカルHTMLの広告を削除"));
    QStringList groups;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) groups << group->title();
    // findChildren returns the group boxes in creation order, so this also fixes their order.
    QCOMPARE(groups, (QStringList{QStringLiteral("検索するディレクトリ"),
                                  QStringLiteral("検索するファイル名")}));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, QStringList{QStringLiteral("（全てのファイルの場合、*.* ）")});
    // The directory field starts out at the process's current directory.
    QCOMPARE(dialog.directoryEdit()->text(), QDir::currentPath());
    QCOMPARE(dialog.patternEdit()->text(), QStringLiteral("*.*htm*"));
    QCOMPARE(dialog.browseButton()->text(), QStringLiteral("参照(&R)"));
    QCOMPARE(dialog.runButton()->text(), QStringLiteral("実行(&O)"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    SaveScreenshot(dialog, "local_ad_removal_dialog");

    dialog.directoryEdit()->setText("/start/here");
    m_prompts->folderAnswer = m_top;
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    // Browse opens the folder prompt at whatever the field holds, then writes the answer back into
    // the field.
    QCOMPARE(m_prompts->folderStarts, QStringList{"/start/here"});
    QCOMPARE(dialog.directoryEdit()->text(), m_top);
  }

  // Each row fails a check before the confirmation is asked; the directory is checked first, so a
  // missing directory together with an empty pattern reports only the directory.
  void checksComeBeforeTheQuestion_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing directory")
        << "none"
        << "*.*htm*" << QStringLiteral("ディレクトリが見つかりません");
    QTest::newRow("missing directory and pattern")
        << "none"
        << "" << QStringLiteral("ディレクトリが見つかりません");
    // An empty directory name gives the temporary directory itself, which exists; the pattern is a
    // single space, so a pattern of only whitespace counts as empty.
    QTest::newRow("empty pattern") << ""
                                   << " " << QStringLiteral("検索するファイル名を入力して下さい");
  }
  void checksComeBeforeTheQuestion() {
    QFETCH(QString, directory);
    QFETCH(QString, pattern);
    QFETCH(QString, message);
    LocalAdRemovalDialog dialog(*m_prompts, {kRule});
    dialog.directoryEdit()->setText(m_top + "/" + directory);
    dialog.patternEdit()->setText(pattern);
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->messages, QStringList{message});
    QVERIFY(m_prompts->confirmations.isEmpty());
    // A refused run leaves the matching file as it was.
    QCOMPARE(ReadFile(m_top + "/www.ads.com/index.html"), kAdPage);
  }

  void cancelAtTheQuestionChangesNothing() {
    LocalAdRemovalDialog dialog(*m_prompts, {kRule});
    dialog.directoryEdit()->setText(m_top);
    // The fake prompts answer No to the confirmation.
    m_prompts->confirmAnswer = false;
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->confirmations, QStringList{QStringLiteral("実行します")});
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(ReadFile(m_top + "/www.ads.com/index.html"), kAdPage);
  }

  void runCleansTheTreeUnderItsCaption() {
    LocalAdRemovalDialog dialog(*m_prompts, {kRule});
    dialog.show();
    dialog.directoryEdit()->setText(m_top);
    QString captionDuringRun;
    bool secondRunRefused = false;
    // onConfirm runs when the fake is asked to confirm; the zero timer only fires when the event
    // loop turns, so it samples the dialog while the run is in progress.
    m_prompts->onConfirm = [&] {
      QTimer::singleShot(0, &dialog, [&] {
        captionDuringRun = dialog.windowTitle();
        const int asked = m_prompts->confirmations.size();
        // A second Run during the first must not ask again and must leave the first run going.
        dialog.Run();  // refused while the first run is in progress
        secondRunRefused = dialog.isRunning() && m_prompts->confirmations.size() == asked;
      });
    };
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(captionDuringRun, QStringLiteral("現在処理中"));
    QVERIFY(secondRunRefused);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("広告削除設定に従ってローカルHTMLの広告を削除"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("終了しました")});
    // Only the page that matches both the pattern and the rule's host changes; the extensionless
    // file and the other host's page keep their ads.
    QCOMPARE(ReadFile(m_top + "/www.ads.com/index.html"), kCleanPage);
    QCOMPARE(ReadFile(m_top + "/www.ads.com/notes"), kAdPage);
    QCOMPARE(ReadFile(m_top + "/other.jp/index.html"), kAdPage);
  }

  void cancelDuringTheRunStopsTheWalk() {
    // Twenty extra directories, d00 to d19, each with a matching page, give the walk enough work
    // for the cancel to land before it ends; padding to two digits keeps name order equal to
    // numeric order.
    for (int i = 0; i < 20; ++i) {
      WriteFile(m_top + QStringLiteral("/d%1/www.ads.com/index.html").arg(i, 2, 10, QChar(u'0')),
                kAdPage);
    }
    LocalAdRemovalDialog dialog(*m_prompts, {kRule});
    dialog.show();
    dialog.directoryEdit()->setText(m_top);
    m_prompts->onConfirm = [&] {
      // The cancel button is clicked from the event loop while the run is walking.
      QTimer::singleShot(0, &dialog,
                         [&] { QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton); });
    };
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    // Cancel during a run stops the run without closing the dialog, and the end message is still
    // shown.
    QVERIFY(!dialog.isRunning());
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("終了しました")});
    // The walk goes depth first in name order: the last directories were
    // never reached.
    QCOMPARE(ReadFile(m_top + "/d19/www.ads.com/index.html"), kAdPage);
    QCOMPARE(ReadFile(m_top + "/www.ads.com/index.html"), kAdPage);
  }

  void menuEntryPassesTheRules() {
    CrawlJob job;
    // The job holds different rules; the dialog must get the rules passed to
    // ShowLocalAdRemovalDialog, not the job's l_CM_Del.
    job.settings.l_CM_Del = {"not.these;a;0;b;0;0;0"};
    std::vector<std::string> rules;
    InspectWhenShown<LocalAdRemovalDialog>(
        [&](LocalAdRemovalDialog* dialog) { rules = dialog->rules(); });
    ShowLocalAdRemovalDialog(nullptr, job, {kRule});
    QCOMPARE(rules, std::vector<std::string>{kRule});
  }

 private:
  std::unique_ptr<QTemporaryDir> m_temp;
  QString m_top;
  std::unique_ptr<FakeToolPrompts> m_prompts;
};

QTEST_MAIN(LocalAdRemovalDialogTest)
#include "local_ad_removal_dialog_test.moc"
