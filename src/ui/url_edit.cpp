/*
 * Implements the URL text control, whose popup menu and Ctrl keys reach the commands by id through
 * RunCommand. Line commands take the whole text as code page 932, rewrite it with helpers and put
 * it back whole. SaveOwnUndo keeps the text from before such a rewrite, which Undo exchanges with
 * the shown text. Find and replace run through modal dialogs that call FindNext and ReplaceAll.
 */
#include "ui/url_edit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>

#include "ui/find_replace_dialogs.h"
#include "ui/qt_text.h"
#include "ui/url_text_commands.h"

namespace {

constexpr int kLeftMargin = 8;

}  // namespace

CUrlEdit::CUrlEdit(QWidget* parent) : QPlainTextEdit(parent) {
  // Leaves an empty strip to the left of the text so the first character does not touch the frame.
  setViewportMargins(kLeftMargin, 0, 0, 0);
  // The margin strip belongs to the editing area, so paint it like one.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  // One URL per line, never wrapped; Tab inserts a tab character rather than moving focus.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
}

std::string CUrlEdit::Text() const { return ToCp932Crlf(toPlainText()); }

void CUrlEdit::SetText(std::string_view cp932) { PutBack(FromCp932Lines(cp932)); }

std::string CUrlEdit::SelectedText() const { return ToCp932Crlf(textCursor().selectedText()); }

QMenu* CUrlEdit::CreateCommandMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  auto add = [this](QMenu* into, const QString& text, int id) {
    QAction* action = into->addAction(text);
    action->setData(id);
    // The connection's context is the editor, so it is dropped when the editor is destroyed; the
    // id is captured by value.
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  };
  add(menu, QStringLiteral("元に戻す(&U)"), kUndo);
  menu->addSeparator();
  add(menu, QStringLiteral("切り取り(&T)"), kCut);
  add(menu, QStringLiteral("コピー(&C)"), kCopy);
  add(menu, QStringLiteral("貼り付け(&P)"), kPaste);
  add(menu, QStringLiteral("削除(&D)"), kDelete);
  menu->addSeparator();
  add(menu, QStringLiteral("全て選択(&A)"), kSelectAll);
  menu->addSeparator();
  add(menu, QStringLiteral("置き換え(&R)"), kReplace);
  add(menu, QStringLiteral("検索(&F)"), kSearch);
  menu->addSeparator();
  add(menu, QStringLiteral("URLに変換(&U)"), kConvertToUrl);
  add(menu, QStringLiteral("ソート(&S)"), kSort);
  QMenu* lines = menu->addMenu(QStringLiteral("行操作"));
  add(lines, QStringLiteral("空白行削除(&E)"), kDeleteBlankLines);
  add(lines, QStringLiteral("同一行削除(&Q)"), kDeleteRepeatedLines);
  return menu;
}

void CUrlEdit::RunCommand(int id) {
  switch (id) {
    case kUndo:
      Undo();
      break;
    case kCut:
      cut();
      break;
    case kCopy:
      copy();
      break;
    case kPaste:
      paste();
      break;
    case kDelete:
      DeleteSelection();
      break;
    case kSelectAll:
      selectAll();
      break;
    case kReplace:
      OnReplace();
      break;
    case kSearch:
      OnSearch();
      break;
    case kConvertToUrl:
      ConvertToUrls();
      break;
    case kSort:
      SortTextLines();
      break;
    case kDeleteBlankLines:
      DeleteBlankTextLines();
      break;
    case kDeleteRepeatedLines:
      DeleteRepeatedTextLines();
      break;
    // Unknown ids do nothing.
    default:
      break;
  }
}

void CUrlEdit::Undo() {
  // Typing since the last whole-text rewrite is undone by the editor first; the saved text stays
  // for later.
  if (document()->isUndoAvailable()) {
    undo();
    return;
  }
  if (!m_ownUndo) return;
  // Exchange: with "b" shown and "a" saved, Undo shows "a" and saves "b"; PutBack emptied the
  // editor's undo, so the next Undo exchanges them again.
  const QString shown = toPlainText();
  PutBack(m_undoCopy);
  m_undoCopy = shown;
}

void CUrlEdit::DeleteSelection() {
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return;
  cursor.removeSelectedText();  // one step of the editor's own undo
  setTextCursor(cursor);
}

void CUrlEdit::OnReplace() {
  // The selection pre-fills the dialog's search text.
  CReplaceDlg dialog(textCursor().selectedText(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  ReplaceAll(dialog.before(), dialog.after());
}

void CUrlEdit::OnSearch() {
  CFindDlg dialog(textCursor().selectedText(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  FindNext(dialog.text());
}

void CUrlEdit::ReplaceAll(const QString& before, const QString& after) {
  SaveOwnUndo();
  // QString::replace would insert `after` between every character for an
  // empty `before`; an empty search string changes nothing.
  if (before.isEmpty()) return;
  QString text = toPlainText();
  text.replace(before, after, Qt::CaseSensitive);
  PutBack(text);
}

bool CUrlEdit::FindNext(const QString& text) {
  if (text.isEmpty()) return false;
  const QString whole = toPlainText();
  // Searching from the selection's end skips the match already selected, so repeated calls step
  // through the text; for "abab" with 2..4 selected nothing is found after 4, so it wraps and
  // selects 0..2.
  qsizetype at = whole.indexOf(text, textCursor().selectionEnd(), Qt::CaseSensitive);
  if (at < 0) at = whole.indexOf(text, 0, Qt::CaseSensitive);
  if (at < 0) return false;
  QTextCursor cursor(document());
  cursor.setPosition(static_cast<int>(at));
  // Anchor at the match start and cursor at its end, so the match is selected.
  cursor.setPosition(static_cast<int>(at + text.size()), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  return true;
}

void CUrlEdit::ConvertToUrls() {
  SaveOwnUndo();
  // Goes through code page 932 with "\r\n" line ends, the form the line helpers take and return.
  PutBackCp932(ConvertPathsToUrls(Text()));
}

void CUrlEdit::SortTextLines() {
  // Sorting keeps the saved text of the previous command.
  PutBackCp932(SortLines(Text()));
}

void CUrlEdit::DeleteBlankTextLines() {
  SaveOwnUndo();
  PutBackCp932(DeleteBlankLines(Text()));
}

void CUrlEdit::DeleteRepeatedTextLines() {
  SaveOwnUndo();
  PutBackCp932(DeleteRepeatedLines(Text()));
}

void CUrlEdit::SaveOwnUndo() {
  // Once set, the flag stays set; each later save overwrites the single saved text.
  m_undoCopy = toPlainText();
  m_ownUndo = true;
}

void CUrlEdit::PutBack(const QString& text) { setPlainText(text); }

void CUrlEdit::PutBackCp932(const std::string& text) { PutBack(FromCp932Lines(text)); }

void CUrlEdit::ShowMenuAt(const QPoint& globalPos) {
  QMenu* menu = CreateCommandMenu(this);
  // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPos);
}

void CUrlEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The base press is skipped, so a right click neither moves the cursor nor clears the
    // selection.
    ShowMenuAt(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QPlainTextEdit::mousePressEvent(event);
}

void CUrlEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse already opened the menu on the button press.
  if (event->reason() == QContextMenuEvent::Mouse) {
    event->accept();
    return;
  }
  // Keyboard and other requests open the menu at the position the event carries.
  ShowMenuAt(event->globalPos());
  event->accept();
}

void CUrlEdit::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    if (event->key() == Qt::Key_F) {
      OnSearch();
    } else if (event->key() == Qt::Key_H) {
      OnReplace();
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}
