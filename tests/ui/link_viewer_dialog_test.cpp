// The link viewer against real widgets and real saved files.
#include "ui/link_viewer_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "engine/crawl_job.h"
#include "platform/fs.h"
#include "tool_dialog_test_support.h"
#include "ui/tool_dialogs.h"
#include "ui/url_edit.h"

namespace {

// Makes any missing parent directories first, then writes through platform::fs with the path
// converted by FromNativeName; a failed write is recorded as a failure of the running test.
void WriteFile(const QString& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QVERIFY(platform::fs::WriteWholeFile(platform::fs::FromNativeName(path.toStdString()), bytes));
}

}  // namespace

class LinkViewerDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test slot: a fresh temporary directory and a fresh FakeToolPrompts, so
  // recorded messages and answers never leak between tests.
  void init() {
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_dir = m_temp->path();
    m_prompts = std::make_unique<FakeToolPrompts>();
  }
  void cleanup() {
    // The prompts go first, then the temporary directory, whose destruction removes it with the
    // files written into it.
    m_prompts.reset();
    m_temp.reset();
  }

  void showsItsControlsAndFollowsTheWindowSize() {
    // The empty second argument leaves the path field empty.
    LinkViewerDialog dialog(*m_prompts, "");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("選択されたHTMLファイルのリンクを表示"));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    // Exactly one QLabel is expected among all of the dialog's descendants; adding another label
    // fails this check.
    QCOMPARE(labels, QStringList{QStringLiteral("対象HTML")});
    QCOMPARE(dialog.browseButton()->text(), QStringLiteral("参照"));
    QCOMPARE(dialog.runButton()->text(), QStringLiteral("実行"));
    QVERIFY(dialog.linksView()->isReadOnly());
    QVERIFY(dialog.isSizeGripEnabled());
    SaveScreenshot(dialog, "link_viewer_dialog");

    const QSize before = dialog.linksView()->size();
    dialog.resize(dialog.width() + 120, dialog.height() + 90);
    // QTRY waits for the layout to settle; the links view must take the whole growth, 120 wide and
    // 90 high.
    QTRY_COMPARE(dialog.linksView()->size(), before + QSize(120, 90));

    m_prompts->fileAnswer = "/saved/s/index.html";
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    QCOMPARE(dialog.pathEdit()->text(), QStringLiteral("/saved/s/index.html"));
  }

  void runListsTheLinks() {
    const QString page = m_dir + "/s/index.html";
    // The page holds the relative b.html twice, an image under img/ and one absolute URL.
    WriteFile(page,
              "<html><body><a href=\"b.html\">b</a><img src=\"img/c.gif\">"
              "<a href=\"b.html\">b</a><a href=\"http://www.example.com/\">x</a></body></html>");
    LinkViewerDialog dialog(*m_prompts, "");
    dialog.pathEdit()->setText(page);
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QVERIFY(m_prompts->messages.isEmpty());
    const std::string dir = m_dir.toStdString();
    // Each link appears once (the second b.html is dropped), relative links are resolved against
    // the page's directory into full paths, and every line ends in CRLF.
    QCOMPARE(dialog.linksView()->Text(),
             "http://www.example.com/\r\n" + dir + "/s/b.html\r\n" + dir + "/s/img/c.gif\r\n");
  }

  // A missing file, a directory and an empty field are each refused with the same message.
  void invalidFileKeepsTheList_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "none.html";
    QTest::newRow("directory") << "s";
    QTest::newRow("empty field") << "";
  }
  void invalidFileKeepsTheList() {
    QFETCH(QString, name);
    QDir().mkpath(m_dir + "/s");
    LinkViewerDialog dialog(*m_prompts, "");
    dialog.linksView()->SetText("http://www.kept.jp/\r\n");
    // The empty row leaves the field blank instead of pointing it at the temporary directory
    // itself.
    dialog.pathEdit()->setText(name.isEmpty() ? QString() : m_dir + "/" + name);
    QTest::mouseClick(dialog.runButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("ファイル名が無効です")});
    // The earlier list survives a refused run: the view is left untouched when the file is
    // rejected.
    QCOMPARE(dialog.linksView()->Text(), std::string("http://www.kept.jp/\r\n"));
  }

  void menuEntryOpensAnEmptyViewer() {
    CrawlJob job;
    bool seen = false;
    // The callback gets the dialog the menu entry opens; if it never runs, seen stays false and
    // the test fails.
    InspectWhenShown<LinkViewerDialog>([&](LinkViewerDialog* dialog) {
      seen = dialog->pathEdit()->text().isEmpty() && dialog->linksView()->Text().empty();
    });
    // No parent, and a default CrawlJob.
    ShowLinkViewerDialog(nullptr, job);
    QVERIFY(seen);
  }

 private:
  std::unique_ptr<QTemporaryDir> m_temp;
  QString m_dir;
  std::unique_ptr<FakeToolPrompts> m_prompts;
};

QTEST_MAIN(LinkViewerDialogTest)
#include "link_viewer_dialog_test.moc"
