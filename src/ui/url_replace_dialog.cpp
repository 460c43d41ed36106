/*
 * Builds the dialog over a working copy of l_ReplaceURL and keeps the list widget's rows in step
 * with that copy: row r shows elements 2r and 2r + 1. AddPair and DeletePair change the rows and
 * the copy together and set m_modified. accept always writes the checkbox, and writes the list
 * only when m_modified is set; accept is the only place that writes to Settings.
 */
#include "ui/url_replace_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/rule_text.h"

namespace {

// One list row: the stored code page 932 text of a pair shown as Unicode, joined by an arrow.
QString PairText(const std::string& before, const std::string& after) {
  return FromCp932(before) + QStringLiteral(" → ") + FromCp932(after);
}

}  // namespace

UrlReplaceDialog::UrlReplaceDialog(Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_working(settings.l_ReplaceURL) {
  setWindowTitle(QStringLiteral("URLの文字列を置き換え"));

  m_enabled = new QCheckBox(QStringLiteral("設定を有効にする"), this);
  m_enabled->setObjectName(QStringLiteral("b_ReplaceURL"));
  // Only a stored 1 checks the box. Any other value shows as unchecked, and OK then stores 0.
  m_enabled->setChecked(settings.b_ReplaceURL == 1);
  m_before = new QLineEdit(this);
  m_before->setObjectName(QStringLiteral("before"));
  m_after = new QLineEdit(this);
  m_after->setObjectName(QStringLiteral("after"));
  auto* add = new QPushButton(QStringLiteral("追加"), this);
  add->setObjectName(QStringLiteral("add"));
  auto* remove = new QPushButton(QStringLiteral("削除"), this);
  remove->setObjectName(QStringLiteral("delete"));
  m_pairs = new QListWidget(this);
  m_pairs->setObjectName(QStringLiteral("pairs"));
  // Only complete pairs are shown; a single leftover element stays in the
  // working list, unseen.
  for (size_t i = 0; i + 1 < m_working.size(); i += 2)
    m_pairs->addItem(PairText(m_working[i], m_working[i + 1]));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  // With auto-default off on all four buttons, no button becomes the default that Enter in a line
  // edit would press.
  for (QPushButton* button : {add, remove, ok, cancel}) button->setAutoDefault(false);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("置き換え前"), m_before);
  fields->addRow(QStringLiteral("置き換え後"), m_after);
  auto* editButtons = new QHBoxLayout;
  editButtons->addStretch(1);
  editButtons->addWidget(add);
  editButtons->addWidget(remove);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_enabled);
  layout->addLayout(fields);
  layout->addLayout(editButtons);
  layout->addWidget(m_pairs, 1);
  layout->addLayout(buttons);
  resize(460, 360);

  connect(add, &QPushButton::clicked, this, [this] { AddPair(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeletePair(); });
  connect(ok, &QPushButton::clicked, this, &UrlReplaceDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &UrlReplaceDialog::reject);
}

void UrlReplaceDialog::AddPair() {
  const std::string before = StorableElement(m_before->text());
  // A "before" that is empty once made storable adds nothing. The "after" may be empty, which
  // stores an empty replacement.
  if (before.empty()) return;
  const std::string after = StorableElement(m_after->text());
  // A leftover element without a partner would pair itself with the new
  // "before" and shift every later pair; the new pair goes in front of it.
  auto at = m_working.end();
  // Example: the working list {a, b, x} has size 3, so `at` points at x. The new pair lands at
  // indices 2 and 3, giving {a, b, before, after, x}, and the new row 1 still matches elements 2
  // and 3.
  if (m_working.size() % 2 == 1) --at;
  at = m_working.insert(at, before);
  // insert returns the position of the new element, so at + 1 puts "after" right behind it and
  // ahead of any leftover element.
  m_working.insert(at + 1, after);
  m_pairs->addItem(PairText(before, after));
  m_modified = true;
}

void UrlReplaceDialog::DeletePair() {
  const int row = m_pairs->currentRow();
  // currentRow can stay set when nothing is selected, so a row and a selection are both required.
  if (row < 0 || m_pairs->selectedItems().isEmpty()) return;
  delete m_pairs->takeItem(row);
  // Row r stands for elements 2r and 2r + 1. This holds because the leftover element, when there
  // is one, stays last: the constructor shows only complete pairs and AddPair inserts in front of
  // it.
  const auto first = m_working.begin() + 2 * static_cast<ptrdiff_t>(row);
  m_working.erase(first, first + 2);
  m_modified = true;
}

void UrlReplaceDialog::accept() {
  // Written on every OK, even when nothing was changed.
  m_settings.b_ReplaceURL = m_enabled->isChecked() ? 1 : 0;
  if (m_modified) m_settings.l_ReplaceURL = m_working;
  QDialog::accept();
}
