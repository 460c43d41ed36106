// The error, excluded-links and additional-URL pages: appending lines,
// their caps, the user's selection, and the start button.
#include "ui/result_pages.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include "main_window_test_support.h"
#include "ui/url_edit.h"

class ResultPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void errorLines_data();
  void errorLines();
  void errorPageCap();
  void excludedKeepsSelection();
  void addUrlStart();
};

// clearFirst pairs with each line: true empties the page before that line is added. Every added
// line ends in "\n".
void ResultPagesTest::errorLines_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QList<bool>>("clearFirst");
  QTest::addColumn<QString>("expected");
  QTest::newRow("appended in order") << QStringList{"Error : a", "Error : b"}
                                     << QList<bool>{false, false} << "Error : a\nError : b\n";
  QTest::newRow("clear first keeps only the new line")
      << QStringList{"x", "y", "z"} << QList<bool>{false, false, true} << "z\n";
  QTest::newRow("Japanese text") << QStringList{"取得サイズ下限以下 : http://a.example/"}
                                 << QList<bool>{false}
                                 << "取得サイズ下限以下 : http://a.example/\n";
}

void ResultPagesTest::errorLines() {
  QFETCH(QStringList, lines);
  QFETCH(QList<bool>, clearFirst);
  QFETCH(QString, expected);
  CErrorPage page;
  for (int i = 0; i < lines.size(); ++i) {
    // Sjis turns the UTF-8 text into the byte form the page takes. The Japanese row therefore
    // checks that the page decodes it back unchanged.
    page.AddLine(Sjis(lines[i].toUtf8().constData()), clearFirst[i]);
  }
  QCOMPARE(page.editor()->toPlainText(), expected);
}

// One line of exactly kMaxCharacters characters plus its line break pushes the document past the
// cap. The next AddLine finds it over the cap and clears the page first, so only the new line
// remains.
void ResultPagesTest::errorPageCap() {
  CErrorPage page;
  const std::string big(CErrorPage::kMaxCharacters, 'e');
  page.AddLine(big, false);
  QVERIFY(page.editor()->document()->characterCount() > CErrorPage::kMaxCharacters);
  page.AddLine("next : http://a.example/", false);
  QCOMPARE(page.editor()->toPlainText(), QString("next : http://a.example/\n"));
}

// SelectedText joins lines with CRLF. Appending a line must not move the user's selection, while a
// clearing AddLine still empties the page.
void ResultPagesTest::excludedKeepsSelection() {
  CExcludedPage page;
  page.AddLine("http://a.example/one.html", false);
  page.AddLine("http://a.example/two.html", false);
  QTextCursor cursor(page.editor()->document());
  cursor.setPosition(0);
  cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
  cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
  cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
  page.editor()->setTextCursor(cursor);
  const std::string before = page.SelectedText();
  QCOMPARE(before, std::string("http://a.example/one.html\r\nhttp://a.example/two.html"));
  page.AddLine("http://a.example/three.html", false);
  QCOMPARE(page.SelectedText(), before);
  QVERIFY(page.editor()->toPlainText().endsWith("three.html\n"));
  page.AddLine("http://b.example/", true);
  QCOMPARE(page.editor()->toPlainText(), QString("http://b.example/\n"));
}

// Clicking emits startRequested once, carrying the editor text as std::string with LF converted to
// CRLF and no line break added at the end.
void ResultPagesTest::addUrlStart() {
  CAddUrlPage page;
  QCOMPARE(page.startButton()->text(), QString("開始"));
  QSignalSpy spy(&page, &CAddUrlPage::startRequested);
  page.editor()->setPlainText("http://a.example/\nhttp://b.example/");
  page.startButton()->click();
  QCOMPARE(spy.size(), 1);
  QCOMPARE(spy[0][0].value<std::string>(), std::string("http://a.example/\r\nhttp://b.example/"));
}

QTEST_MAIN(ResultPagesTest)
#include "result_pages_test.moc"
