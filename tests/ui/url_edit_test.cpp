// CUrlEdit: the line commands, the two-level undo, replace and search, the
// popup menu and its keys.
#include "ui/url_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "main_window_test_support.h"
#include "ui/find_replace_dialogs.h"
#include "ui/qt_text.h"
#include "ui/url_text_commands.h"

namespace {

// Runs `inspect` on the next modal dialog of type Dialog, then closes it
// (unless `inspect` did) so the exec() that opened it returns.
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> inspect) {
  // The caller's next step blocks in exec(), so the check is queued now and runs from inside that
  // dialog's event loop. QTRY_VERIFY polls until the dialog is the active modal widget before
  // handing it over.
  QTimer::singleShot(0, [inspect] {
    QTRY_VERIFY(qobject_cast<Dialog*>(QApplication::activeModalWidget()));
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    inspect(dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

}  // namespace

class UrlEditTest : public QObject {
  Q_OBJECT

 private slots:
  void lineCommands_data();
  void lineCommands();
  void undoAfterBlankLineDeletionSwaps();
  void undoAfterSortFallsBackToEarlierCommand();
  void editorUndoComesFirst();
  void replace_data();
  void replace();
  void searchWrapsOnce();
  void searchDialogStartsWithSelectionOrClipboard();
  void keysOpenDialogs();
  void deleteIsUndoable();
  void commandMenu();
  void textCrossesAsCrlf();
  void rightButtonOpensMenu();
};

// Each row runs one command over the input and expects the rewritten text, with every kept line
// ending in a newline. Sort folds case and keeps the first of equal lines, so 'A' stays and 'a'
// goes. Lines are trimmed, and lines of only spaces are dropped.
void UrlEditTest::lineCommands_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("expected");
  QTest::newRow("sort folds case, drops the later equal line")
      << int(CUrlEdit::kSort) << "b\nA\na\nc"
      << "A\nb\nc\n";
  QTest::newRow("sort trims and drops blank lines") << int(CUrlEdit::kSort) << "  z \n\n   \n y\n"
                                                    << "y\nz\n";
  QTest::newRow("sort puts double-byte text after ASCII") << int(CUrlEdit::kSort) << "日本\nabc"
                                                          << "abc\n日本\n";
  // The byte after 'a' is a tab (9) in one line and the line end, a larger byte, in the other, so
  // 'a\tb' sorts first.
  QTest::newRow("sort compares each line with its line end") << int(CUrlEdit::kSort) << "a\na\tb"
                                                             << "a\tb\na\n";
  QTest::newRow("blank lines go, a tab line stays")
      << int(CUrlEdit::kDeleteBlankLines) << "a\n   \n\tb\n\n c "
      << "a\n\tb\nc\n";
  QTest::newRow("repeated lines keep the first, case-sensitive")
      << int(CUrlEdit::kDeleteRepeatedLines) << "x\ny\nx\nX\ny"
      << "x\ny\nX\n";
  QTest::newRow("Windows path of a saved page")
      << int(CUrlEdit::kConvertToUrl) << "C:\\save\\www.example.com\\dir\\index.html"
      << "http://www.example.com/dir/\n";
  QTest::newRow("saved query file")
      << int(CUrlEdit::kConvertToUrl) << "/home/u/save/www.example.com/x.cgi_id=1"
      << "http://www.example.com/x.cgi?id=1\n";
  // Lines with no dot, or with a quote inside, are dropped, which leaves empty text.
  QTest::newRow("lines without a dot or with an inner quote go")
      << int(CUrlEdit::kConvertToUrl) << "nodot\nsave/a.example/x\"y.html\n   "
      << "";
  QTest::newRow("a line of spaces goes under every command")
      << int(CUrlEdit::kDeleteRepeatedLines) << "   \na"
      << "a\n";
}

void UrlEditTest::lineCommands() {
  QFETCH(int, command);
  QFETCH(QString, input);
  QFETCH(QString, expected);
  CUrlEdit edit;
  edit.setPlainText(input);
  edit.RunCommand(command);
  QCOMPARE(edit.toPlainText(), expected);
  // The whole text was rewritten: the editor's own undo is empty.
  QVERIFY(!edit.document()->isUndoAvailable());
}

// The own undo swaps the current and saved texts, so a second Undo puts the command's result back.
void UrlEditTest::undoAfterBlankLineDeletionSwaps() {
  CUrlEdit edit;
  edit.setPlainText("a\n\nb");
  edit.DeleteBlankTextLines();
  QCOMPARE(edit.toPlainText(), QString("a\nb\n"));
  edit.Undo();
  QCOMPARE(edit.toPlainText(), QString("a\n\nb"));
  edit.Undo();  // a second undo redoes
  QCOMPARE(edit.toPlainText(), QString("a\nb\n"));
}

// SortTextLines saves no text of its own. Undo after a sort alone therefore does nothing, and
// after an earlier command it goes back past both commands.
void UrlEditTest::undoAfterSortFallsBackToEarlierCommand() {
  CUrlEdit alone;
  alone.setPlainText("b\na");
  alone.SortTextLines();
  alone.Undo();
  QCOMPARE(alone.toPlainText(), QString("a\nb\n"));  // nothing saved: nothing happens

  CUrlEdit edit;
  edit.setPlainText("b\n\n a");
  edit.DeleteRepeatedTextLines();  // saves "b\n\n a"
  edit.SortTextLines();            // keeps that saved text
  QCOMPARE(edit.toPlainText(), QString("a\nb\n"));
  edit.Undo();
  QCOMPARE(edit.toPlainText(), QString("b\n\n a"));
}

// Undo uses the editor's own undo stack while it has steps, and only then the saved text of a line
// command. The typed 'yz' goes away in one step.
void UrlEditTest::editorUndoComesFirst() {
  CUrlEdit edit;
  edit.setPlainText("x\nx");
  edit.DeleteRepeatedTextLines();
  edit.moveCursor(QTextCursor::End);
  QTest::keyClicks(&edit, "yz");
  QCOMPARE(edit.toPlainText(), QString("x\nyz"));
  edit.Undo();  // the typing goes first
  QCOMPARE(edit.toPlainText(), QString("x\n"));
  while (edit.document()->isUndoAvailable()) edit.Undo();
  edit.Undo();  // then the saved text of the line command
  QCOMPARE(edit.toPlainText(), QString("x\nx"));
}

// The rows pin ReplaceAll to left-to-right, non-overlapping, case-sensitive matches: 'aaaa' with
// 'aa' becomes 'bb', and an empty search string changes nothing.
void UrlEditTest::replace_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::addColumn<QString>("expected");
  QTest::newRow("every occurrence") << "banana"
                                    << "a"
                                    << "o"
                                    << "bonono";
  QTest::newRow("not overlapping, left to right") << "aaaa"
                                                  << "aa"
                                                  << "b"
                                                  << "bb";
  QTest::newRow("case-sensitive") << "Aa"
                                  << "a"
                                  << "x"
                                  << "Ax";
  QTest::newRow("double-byte text") << "日本語の日本"
                                    << "日本"
                                    << "英"
                                    << "英語の英";
  QTest::newRow("empty search string changes nothing") << "abc"
                                                       << ""
                                                       << "x"
                                                       << "abc";
}

void UrlEditTest::replace() {
  QFETCH(QString, text);
  QFETCH(QString, before);
  QFETCH(QString, after);
  QFETCH(QString, expected);
  CUrlEdit edit;
  edit.setPlainText(text);
  edit.ReplaceAll(before, after);
  QCOMPARE(edit.toPlainText(), expected);
  // The old text became the saved text, even when nothing changed.
  QVERIFY(edit.hasOwnUndo());
  QCOMPARE(edit.ownUndoText(), text);
  edit.Undo();
  QCOMPARE(edit.toPlainText(), text);
}

void UrlEditTest::searchWrapsOnce() {
  CUrlEdit edit;
  // In 'ab xab ab' the matches start at 0, 4 and 7. The fourth search wraps back to 0, and a
  // failed search keeps the current selection.
  edit.setPlainText("ab xab ab");
  QVERIFY(edit.FindNext("ab"));
  QCOMPARE(edit.textCursor().selectionStart(), 0);
  QVERIFY(edit.FindNext("ab"));
  QCOMPARE(edit.textCursor().selectionStart(), 4);
  QVERIFY(edit.FindNext("ab"));
  QCOMPARE(edit.textCursor().selectionStart(), 7);
  QVERIFY(edit.FindNext("ab"));  // round to the start again
  QCOMPARE(edit.textCursor().selectionStart(), 0);
  QVERIFY(!edit.FindNext("AB"));  // case-sensitive; nothing changes
  QCOMPARE(edit.textCursor().selectionStart(), 0);
  QCOMPARE(edit.textCursor().selectedText(), QString("ab"));
}

void UrlEditTest::searchDialogStartsWithSelectionOrClipboard() {
  // The clipboard is set first because a find dialog built with empty text starts with the
  // clipboard's text. Text passed in wins over the clipboard, and the replace dialog starts with
  // empty replacement text.
  QApplication::clipboard()->setText("from-clipboard");
  CFindDlg empty{QString()};
  QCOMPARE(empty.text(), QString("from-clipboard"));
  QCOMPARE(empty.windowTitle(), QString("検索"));
  QCOMPARE(empty.findButton()->text(), QString("検索"));
  CFindDlg selected("picked");
  QCOMPARE(selected.text(), QString("picked"));

  CReplaceDlg replace("old");
  QCOMPARE(replace.windowTitle(), QString("置換"));
  QCOMPARE(replace.before(), QString("old"));
  QCOMPARE(replace.after(), QString());
}

void UrlEditTest::keysOpenDialogs() {
  CUrlEdit edit;
  edit.setPlainText("one two one");
  edit.show();
  QTextCursor cursor = edit.textCursor();
  // Characters 4 to 7 select 'two', which the replace dialog must offer.
  cursor.setPosition(4);
  cursor.setPosition(7, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);

  QString offered;
  // WhenModal is set up before each key press, because the press opens its dialog with exec() and
  // does not return until the inspection closes the dialog.
  WhenModal<CReplaceDlg>([&](CReplaceDlg* dialog) {
    offered = dialog->before();
    dialog->afterEdit()->setText("2");
    dialog->okButton()->click();
  });
  QTest::keyClick(&edit, Qt::Key_H, Qt::ControlModifier);
  QCOMPARE(offered, QString("two"));
  QCOMPARE(edit.toPlainText(), QString("one 2 one"));

  WhenModal<CFindDlg>([&](CFindDlg* dialog) {
    dialog->textEdit()->setText("one");
    dialog->findButton()->click();
  });
  QTest::keyClick(&edit, Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(edit.textCursor().selectedText(), QString("one"));
}

void UrlEditTest::deleteIsUndoable() {
  CUrlEdit edit;
  edit.setPlainText("keep-drop");
  QTextCursor cursor = edit.textCursor();
  // Characters 4 to 9 select '-drop'. The kDelete command removes it, and kUndo brings it back.
  cursor.setPosition(4);
  cursor.setPosition(9, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  edit.RunCommand(CUrlEdit::kDelete);
  QCOMPARE(edit.toPlainText(), QString("keep"));
  edit.RunCommand(CUrlEdit::kUndo);
  QCOMPARE(edit.toPlainText(), QString("keep-drop"));
}

void UrlEditTest::commandMenu() {
  CUrlEdit edit;
  // CreateCommandMenu with no parent gives a menu the test owns and deletes. The loop skips
  // separators, keeps the one submenu aside, and gathers each other action's text and command id.
  std::unique_ptr<QMenu> menu(edit.CreateCommandMenu(nullptr));
  QStringList texts;
  QList<int> ids;
  QMenu* lines = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      lines = action->menu();
      continue;
    }
    texts << action->text();
    ids << action->data().toInt();
  }
  QCOMPARE(texts, QStringList({"元に戻す(&U)", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)",
                               "削除(&D)", "全て選択(&A)", "置き換え(&R)", "検索(&F)",
                               "URLに変換(&U)", "ソート(&S)"}));
  // The command ids travel as the actions' data and are compared in menu order.
  QCOMPARE(ids, QList<int>({32790, 32791, 32792, 32793, 32794, 32795, 32796, 32800, 32827, 32829}));
  QVERIFY(lines);
  QCOMPARE(lines->title(), QString("行操作"));
  QCOMPARE(lines->actions().size(), 2);
  QCOMPARE(lines->actions()[0]->text(), QString("空白行削除(&E)"));
  QCOMPARE(lines->actions()[0]->data().toInt(), 32844);
  QCOMPARE(lines->actions()[1]->text(), QString("同一行削除(&Q)"));
  QCOMPARE(lines->actions()[1]->data().toInt(), 32845);

  // A menu item runs its command.
  edit.setPlainText("b\na");
  lines->actions()[0]->trigger();
  QCOMPARE(edit.toPlainText(), QString("b\na\n"));
}

void UrlEditTest::textCrossesAsCrlf() {
  CUrlEdit edit;
  // SetText takes CRLF bytes and the editor shows LF lines. Text() gives back the same bytes, and
  // SetText leaves the editor's undo empty.
  edit.SetText(Sjis("http://a.example/\r\n日本語\r\n"));
  QCOMPARE(edit.toPlainText(), QString("http://a.example/\n日本語\n"));
  QCOMPARE(edit.Text(), Sjis("http://a.example/\r\n日本語\r\n"));
  QVERIFY(!edit.document()->isUndoAvailable());
  // The pure command works on the same bytes.
  QCOMPARE(SortLines(Sjis("b\r\na")), std::string("a\r\nb\r\n"));
}

void UrlEditTest::rightButtonOpensMenu() {
  CUrlEdit edit;
  edit.resize(300, 200);
  edit.show();
  QVERIFY(QTest::qWaitForWindowExposed(&edit));
  // A right press inside the viewport opens the command menu, whose first action is undo; the menu
  // is then closed so no popup remains.
  QTest::mousePress(edit.viewport(), Qt::RightButton, {}, QPoint(30, 30));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  QCOMPARE(menu->actions()[0]->text(), QString("元に戻す(&U)"));
  menu->close();
}

// QTEST_MAIN builds the QApplication that the widgets, clipboard and timers need, and runs each
// private slot as a test.
QTEST_MAIN(UrlEditTest)
#include "url_edit_test.moc"
