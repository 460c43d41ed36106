/*
 * Two dialogs edit a profile list held in a ProfileListEditor. ProfileEditDialog owns the editor
 * and shows its titles in a list. It passes row choices, removals and the final OK on to the
 * editor. ProfileAddDialog borrows the same editor by reference, fills its fields from ProposeAdd
 * and hands the typed texts to Add. After an accepted add or a successful removal, the list widget
 * is rebuilt from Titles, so it shows no row the editor no longer holds.
 */
#include "ui/profile_list_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/user_prompts.h"

ProfileAddDialog::ProfileAddDialog(ProfileListEditor& editor, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_editor(editor),
      m_prompts(prompts),
      m_title(new QLineEdit(this)),
      m_fileName(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
  setWindowTitle(QStringLiteral("設定追加"));
  // The proposal is taken once, when the dialog is built; editing the fields does not ask the
  // editor for a new one.
  const NewProfileProposal proposal = m_editor.ProposeAdd();
  m_title->setText(FromCp932(proposal.title));
  m_fileName->setText(FromCp932(proposal.fileName));
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  m_ok->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("タイトル："), m_title);
  form->addRow(QStringLiteral("ファイル名："), m_fileName);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  m_title->setMinimumWidth(200);

  connect(m_ok, &QPushButton::clicked, this, &ProfileAddDialog::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ProfileAddDialog::OnOk() {
  // Add returns an empty string on success. Any other text is shown as a message, and the dialog
  // stays open so the fields can be corrected.
  const std::string error = m_editor.Add(ToCp932(m_title->text()), ToCp932(m_fileName->text()));
  if (!error.empty()) {
    m_prompts.ShowMessage(this, FromCp932(error));
    return;
  }
  accept();
}

ProfileEditDialog::ProfileEditDialog(StringList list, std::string programDir, int index,
                                     UserPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_editor(std::move(list), std::move(programDir), index),
      m_prompts(prompts),
      m_lines(new QListWidget(this)),
      m_add(new QPushButton(QStringLiteral("追加"), this)),
      m_remove(new QPushButton(QStringLiteral("削除"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)) {
  setWindowTitle(QStringLiteral("設定ファイルの追加／削除"));
  m_ok->setDefault(true);
  auto* side = new QVBoxLayout;
  side->addWidget(m_add);
  side->addWidget(m_remove);
  side->addStretch(1);
  side->addWidget(m_ok);
  side->addWidget(m_cancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_lines, 1);
  layout->addLayout(side);
  Refill();

  // currentRowChanged reports -1 when no row is current; that value is never passed to Select.
  connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) m_editor.Select(row);
  });
  connect(m_lines, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_editor.Select(m_lines->row(item));
    OnOk();
  });
  connect(m_add, &QPushButton::clicked, this, &ProfileEditDialog::OnAdd);
  connect(m_remove, &QPushButton::clicked, this, &ProfileEditDialog::OnRemove);
  connect(m_ok, &QPushButton::clicked, this, &ProfileEditDialog::OnOk);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ProfileEditDialog::Refill() {
  // No line is preselected: a removal needs an explicit choice.
  const QSignalBlocker quiet(m_lines);
  // The signal blocker spans the clear and the refill, so rebuilding the list never calls Select
  // with rows that exist only for a moment.
  m_lines->clear();
  for (const std::string& title : m_editor.Titles()) m_lines->addItem(FromCp932(title));
  m_lines->setCurrentRow(-1);
  m_lines->clearSelection();
}

void ProfileEditDialog::OnAdd() {
  ProfileAddDialog dialog(m_editor, m_prompts, this);
  // The add dialog works on m_editor directly; the list is rebuilt only when that dialog was
  // accepted, which happens only after Add succeeded.
  if (dialog.exec() == QDialog::Accepted) Refill();
}

void ProfileEditDialog::OnRemove() {
  if (m_editor.RemoveSelected()) Refill();
}

void ProfileEditDialog::OnOk() {
  // Commit runs before accept, so it has finished by the time exec returns Accepted to the caller.
  m_editor.Commit();
  accept();
}
