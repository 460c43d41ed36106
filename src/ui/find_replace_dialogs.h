// The URL editor's two small dialogs: CReplaceDlg ("置換") asks for the text
// to replace and its replacement; CFindDlg ("検索") asks for the text to
// look for. They only collect input; the editor does the work.
//
// GUI thread only.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class CReplaceDlg : public QDialog {
  Q_OBJECT

 public:
  // `before` starts with the editor's selection; the replacement is empty.
  explicit CReplaceDlg(const QString& before, QWidget* parent = nullptr);
  QString before() const;
  QString after() const;
  QLineEdit* beforeEdit() const { return m_before; }
  QLineEdit* afterEdit() const { return m_after; }
  QPushButton* okButton() const { return m_ok; }

 private:
  QLineEdit* m_before;
  QLineEdit* m_after;
  QPushButton* m_ok;
};

class CFindDlg : public QDialog {
  Q_OBJECT

 public:
  // The field starts with `selection`, or with the clipboard's text when
  // nothing is selected.
  explicit CFindDlg(const QString& selection, QWidget* parent = nullptr);
  QString text() const;
  QLineEdit* textEdit() const { return m_text; }
  QPushButton* findButton() const { return m_find; }

 private:
  QLineEdit* m_text;
  QPushButton* m_find;
};
