/*
 * Builds the URL editor's two input dialogs: each places a form of line edits above a
 * right-aligned row of buttons, where the default button accepts and the cancel button rejects.
 * Callers read the entered text through the accessors after the dialog returns.
 */
#include "ui/find_replace_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stretch pushes both buttons to the right edge; the returned layout has no parent until the
// caller adds it.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

CReplaceDlg::CReplaceDlg(const QString& before, QWidget* parent)
    : QDialog(parent),
      m_before(new QLineEdit(before, this)),
      m_after(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
  setWindowTitle(QStringLiteral("置換"));
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  // As the default button, OK is triggered by Enter in either field.
  m_ok->setDefault(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("置き換え前の文字列"), m_before);
  form->addRow(QStringLiteral("置き換え後の文字列"), m_after);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(ButtonRow(m_ok, cancel));
  m_before->setMinimumWidth(240);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CReplaceDlg::before() const { return m_before->text(); }
QString CReplaceDlg::after() const { return m_after->text(); }

CFindDlg::CFindDlg(const QString& selection, QWidget* parent)
    : QDialog(parent),
      m_text(new QLineEdit(this)),
      m_find(new QPushButton(QStringLiteral("検索"), this)) {
  setWindowTitle(QStringLiteral("検索"));
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  m_find->setDefault(true);
  // An empty selection makes the field take the clipboard's text through paste, which inserts
  // nothing when the clipboard holds no text.
  if (selection.isEmpty()) {
    m_text->paste();
  } else {
    m_text->setText(selection);
  }
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("検索文字列"), m_text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(ButtonRow(m_find, cancel));
  m_text->setMinimumWidth(240);
  connect(m_find, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CFindDlg::text() const { return m_text->text(); }
