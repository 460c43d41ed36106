/*
 * Builds the three result-tab pages and the append helper they share. Each page puts a label over
 * a CUrlEdit through LabelOver. The error and excluded pages feed engine lines through
 * AppendLineKeepingSelection, which appends at the document end with undo recording off and then
 * puts back the user's anchor and position. Only the error page caps its size, emptying itself
 * before an append once it holds more than kMaxCharacters. The add-URL page only forwards its
 * whole text through startRequested when "開始" is clicked.
 */
#include "ui/result_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/url_edit.h"

namespace {

// Installs a vertical layout on `page`, owned by it, with the label on top and the editor below
// taking all spare height (stretch 1).
QVBoxLayout* LabelOver(QWidget* page, const QString& label, CUrlEdit* editor) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(label, page));
  layout->addWidget(editor, 1);
  return layout;
}

}  // namespace

void AppendLineKeepingSelection(CUrlEdit* editor, const std::string& cp932Line) {
  // Anchor and position are saved separately so that a backward selection (anchor after position)
  // comes back in the same direction.
  const QTextCursor user = editor->textCursor();
  const int anchor = user.anchor();
  const int position = user.position();
  QTextDocument* document = editor->document();
  // Engine output is not something the user should undo line by line.
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  // A separate cursor does the insert, so the user's cursor never moves with the text. Inserting
  // only at the end also leaves every earlier offset unchanged, which keeps the saved anchor and
  // position valid.
  QTextCursor end(document);
  end.movePosition(QTextCursor::End);
  end.insertText(FromCp932(cp932Line) + QLatin1Char('\n'));
  document->setUndoRedoEnabled(undo);
  QTextCursor restored(document);
  restored.setPosition(anchor);
  // KeepAnchor rebuilds the selection from anchor to position; with no selection both are equal
  // and only the caret returns.
  restored.setPosition(position, QTextCursor::KeepAnchor);
  editor->setTextCursor(restored);
}

CErrorPage::CErrorPage(QWidget* parent) : QWidget(parent), m_editor(new CUrlEdit(this)) {
  LabelOver(this, QStringLiteral("ダウンロード中に発生したエラー"), m_editor);
}

void CErrorPage::Clear() { m_editor->SetText(""); }

void CErrorPage::AddLine(const std::string& line, bool clearFirst) {
  // The check runs before the append, so the page can end up one line above the cap before the
  // next call empties it.
  if (clearFirst || m_editor->document()->characterCount() > kMaxCharacters) Clear();
  AppendLineKeepingSelection(m_editor, line);
}

CExcludedPage::CExcludedPage(QWidget* parent) : QWidget(parent), m_editor(new CUrlEdit(this)) {
  LabelOver(this, QStringLiteral("辿らなかったURL"), m_editor);
}

void CExcludedPage::Clear() { m_editor->SetText(""); }

void CExcludedPage::AddLine(const std::string& link, bool clearFirst) {
  // This page has no size cap; only clearFirst empties it.
  if (clearFirst) Clear();
  AppendLineKeepingSelection(m_editor, link);
}

std::string CExcludedPage::SelectedText() const { return m_editor->SelectedText(); }

CAddUrlPage::CAddUrlPage(QWidget* parent)
    : QWidget(parent),
      m_editor(new CUrlEdit(this)),
      m_start(new QPushButton(QStringLiteral("開始"), this)) {
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("追加ダウンロード"), this));
  top->addStretch(1);
  top->addWidget(m_start);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_editor, 1);
  // The signal carries the editor's text as Text() returns it, and the page keeps the text
  // afterwards.
  connect(m_start, &QPushButton::clicked, this, [this] { emit startRequested(m_editor->Text()); });
}
