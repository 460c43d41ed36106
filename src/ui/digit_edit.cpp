#include "ui/digit_edit.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

bool IsPassThroughKey(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return true;
    default:
      break;
  }
  static const QKeySequence::StandardKey kEditingShortcuts[] = {
      QKeySequence::Copy,      QKeySequence::Cut,  QKeySequence::Paste,
      QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo};
  for (QKeySequence::StandardKey key : kEditingShortcuts) {
    if (event->matches(key)) return true;
  }
  // Cursor movement and Delete produce no character; they never change the
  // text into something that is not digits.
  const QString text = event->text();
  return text.isEmpty() || !text.at(0).isPrint();
}

}  // namespace

CDigitEdit::CDigitEdit(QWidget* parent, int maxLength) : QLineEdit(parent) {
  setMaxLength(maxLength);
  // Pasted or dropped text goes through the validator, typed text through
  // keyPressEvent as well; "[0-9]*" refuses a paste that holds any non-digit.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void CDigitEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9') {
    if (this->text().size() < maxLength()) {
      QLineEdit::keyPressEvent(event);
    } else {
      event->accept();
    }
    return;
  }
  if (IsPassThroughKey(event)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();  // swallowed
}
