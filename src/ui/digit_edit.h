// CDigitEdit: the one-line edit of the numeric settings fields.
//
// Typed characters are filtered: a digit is taken only while the text is
// shorter than the maximum length (6 unless set otherwise), Backspace always
// works, and every other character is swallowed. Keys that produce no
// character (arrows, Home, End, Delete), the dialog keys (Return, Enter,
// Escape, Tab) and the standard copy, cut, paste, select-all, undo and redo
// shortcuts keep their usual meaning; a digits-only validator makes sure that
// pasting or dropping text can never bring a non-digit in either.
//
// GUI thread only, like every widget.
#pragma once

#include <QLineEdit>

class CDigitEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr int kDefaultMaxLength = 6;

  explicit CDigitEdit(QWidget* parent = nullptr, int maxLength = kDefaultMaxLength);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
