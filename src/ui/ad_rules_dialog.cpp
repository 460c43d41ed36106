/*
 * Builds and drives the dialog that edits the advertising-removal rule list held in Settings. The
 * constructor copies l_CM_Del into m_working and shows each rule's server text in the list;
 * m_current names the rule whose fields fill the edits, or -1 when none does. Select, AddRule,
 * DeleteRule and Move keep m_working, the list labels and m_current in step, and a row change
 * stores the edits into the old rule before loading the new one. m_updatingList is raised around
 * programmatic row changes so the currentRowChanged handler skips Select for them. Only accept
 * writes back to Settings.
 */
#include "ui/ad_rules_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "base/text_helpers.h"
#include "ui/qt_text.h"
#include "ui/rule_text.h"

namespace {

// "新規;first;1;end;1;0;0": server text "新規" (new), both markers inside
// comments.
const std::string& DefaultNewRule() {
  static const std::string rule = ToCp932(QStringLiteral("新規;first;1;end;1;0;0"));
  return rule;
}

// A ";" inside a field would split it into two and shift every later field
// of the rule, and the rule format has no escape for it.
std::string FieldText(const QLineEdit* edit) {
  QString text = edit->text();
  text.remove(u';');
  return StorableElement(text);
}

QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Off so that Enter typed in an edit does not press one of these buttons.
  button->setAutoDefault(false);
  return button;
}

QCheckBox* Check(QWidget* parent, const QString& caption, const char* name) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

}  // namespace

AdRulesDialog::AdRulesDialog(Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_working(settings.l_CM_Del) {
  setWindowTitle(QStringLiteral("HTML広告削除設定"));

  m_enabled = Check(this, QStringLiteral("設定を有効にする"), "b_CM_Delete");
  // Any stored value other than 1 leaves the switch off.
  m_enabled->setChecked(settings.b_CM_Delete == 1);

  m_rules = new QListWidget(this);
  m_rules->setObjectName(QStringLiteral("rules"));
  m_rules->setSelectionMode(QAbstractItemView::SingleSelection);
  // List row i shows rule i of m_working; every later method keeps this index match.
  for (const std::string& rule : m_working) m_rules->addItem(FromCp932(ParseAdRule(rule).server));
  // No rule is current at first, so the edits start empty and AddRule can take them as a new rule.
  m_rules->setCurrentRow(-1);
  auto* up = Button(this, QStringLiteral("↑"), "up");
  auto* down = Button(this, QStringLiteral("↓"), "down");
  auto* add = Button(this, QStringLiteral("追加"), "add");
  auto* remove = Button(this, QStringLiteral("削除"), "delete");

  m_server = Edit(this, "server");
  auto* startGroup = new QGroupBox(QStringLiteral("開始位置"), this);
  m_start = Edit(startGroup, "start");
  m_startInComment = Check(startGroup, QStringLiteral("コメント内"), "startInComment");
  auto* endGroup = new QGroupBox(QStringLiteral("終端位置"), this);
  m_end = Edit(endGroup, "end");
  m_endInComment = Check(endGroup, QStringLiteral("コメント内"), "endInComment");
  m_beforeHtml = Check(this, QStringLiteral("<html>以前"), "beforeHtml");
  m_afterHtml = Check(this, QStringLiteral("</html>以後"), "afterHtml");

  auto* ok = Button(this, QStringLiteral("適用"), "ok");
  auto* cancel = Button(this, QStringLiteral("ｷｬﾝｾﾙ"), "cancel");

  auto* startLayout = new QGridLayout(startGroup);
  startLayout->addWidget(new QLabel(QStringLiteral("開始文字列"), startGroup), 0, 0);
  startLayout->addWidget(m_start, 0, 1);
  startLayout->addWidget(m_startInComment, 1, 1);
  auto* endLayout = new QGridLayout(endGroup);
  endLayout->addWidget(new QLabel(QStringLiteral("終端文字列"), endGroup), 0, 0);
  endLayout->addWidget(m_end, 0, 1);
  endLayout->addWidget(m_endInComment, 1, 1);

  auto* fields = new QVBoxLayout;
  fields->addWidget(new QLabel(QStringLiteral("対象URLのサーバ名に含まれる文字列"), this));
  fields->addWidget(m_server);
  fields->addWidget(startGroup);
  fields->addWidget(endGroup);
  fields->addWidget(new QLabel(QStringLiteral("( 改行は \\n )"), this));
  auto* htmlRow = new QHBoxLayout;
  htmlRow->addWidget(m_beforeHtml);
  htmlRow->addWidget(m_afterHtml);
  htmlRow->addStretch(1);
  fields->addLayout(htmlRow);
  fields->addStretch(1);

  auto* listButtons = new QHBoxLayout;
  for (QPushButton* button : {up, down, add, remove}) listButtons->addWidget(button);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(m_rules, 1);
  listColumn->addLayout(listButtons);

  auto* body = new QHBoxLayout;
  body->addLayout(listColumn, 2);
  body->addLayout(fields, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_enabled);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  resize(560, 380);

  // Skipped while m_updatingList is set, so a programmatic row change neither stores edits into
  // the wrong rule nor reloads the fields.
  connect(m_rules, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_updatingList) Select(row);
  });
  connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down, &QPushButton::clicked, this, [this] { Move(1); });
  connect(add, &QPushButton::clicked, this, [this] { AddRule(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteRule(); });
  // The two whole-document modes exclude each other.
  connect(m_beforeHtml, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) m_afterHtml->setChecked(false);
    UpdateEnabling();
  });
  connect(m_afterHtml, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) m_beforeHtml->setChecked(false);
    UpdateEnabling();
  });
  connect(ok, &QPushButton::clicked, this, &AdRulesDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &AdRulesDialog::reject);

  UpdateEnabling();
}

AdRuleFields AdRulesDialog::FieldsFromControls() const {
  AdRuleFields fields;
  fields.server = FieldText(m_server);
  fields.start = FieldText(m_start);
  fields.startInComment = m_startInComment->isChecked();
  fields.end = FieldText(m_end);
  fields.endInComment = m_endInComment->isChecked();
  fields.beforeHtml = m_beforeHtml->isChecked();
  fields.afterHtml = m_afterHtml->isChecked();
  return fields;
}

void AdRulesDialog::LoadFields(const AdRuleFields& fields) {
  m_server->setText(FromCp932(fields.server));
  m_start->setText(FromCp932(fields.start));
  m_startInComment->setChecked(fields.startInComment);
  m_end->setText(FromCp932(fields.end));
  m_endInComment->setChecked(fields.endInComment);
  m_beforeHtml->setChecked(fields.beforeHtml);
  m_afterHtml->setChecked(fields.afterHtml);
  // Needed because setChecked does not emit clicked, so the checkbox handlers that otherwise call
  // UpdateEnabling do not run for loaded values.
  UpdateEnabling();
}

void AdRulesDialog::StoreCurrent() {
  // Nothing to store when no rule is current, for example after a delete; the edits then never
  // reach the list.
  if (m_current < 0 || m_current >= static_cast<int>(m_working.size())) return;
  const AdRuleFields fields = FieldsFromControls();
  m_working[m_current] = FormatAdRule(fields);
  // The label follows the edited server text at once.
  m_rules->item(m_current)->setText(FromCp932(fields.server));
}

void AdRulesDialog::Select(int row) {
  // A row of -1, sent when the list loses its current item, is ignored and the fields stay as they
  // are.
  if (row < 0 || row >= static_cast<int>(m_working.size())) return;
  // Stored before m_current moves, so the edits made to the previously current rule are kept.
  StoreCurrent();
  m_current = row;
  LoadFields(ParseAdRule(m_working[row]));
}

void AdRulesDialog::AddRule() {
  std::string rule;
  QString label;
  // With no current rule and a server typed in, the edits themselves become the new rule;
  // otherwise the default rule is appended, so adding while a rule is selected never copies that
  // rule.
  if (m_current < 0 && !m_server->text().isEmpty()) {
    const AdRuleFields fields = FieldsFromControls();
    rule = FormatAdRule(fields);
    label = FromCp932(fields.server);
  } else {
    rule = DefaultNewRule();
    label = QStringLiteral("新規");
  }
  m_working.push_back(rule);
  m_updatingList = true;
  m_rules->addItem(label);
  // Done with the guard raised, so any row change that addItem causes does not run Select.
  m_rules->setCurrentRow(m_current);  // the selection stays where it was
  m_updatingList = false;
}

void AdRulesDialog::DeleteRule() {
  const int row = m_rules->currentRow();
  if (row < 0 || m_rules->selectedItems().isEmpty()) return;
  // The guard keeps takeItem's row change from calling Select while the list and m_working are out
  // of step.
  m_updatingList = true;
  delete m_rules->takeItem(row);
  m_working.erase(m_working.begin() + row);
  // The deleted rule's edits are dropped unstored; the controls keep its text until another row is
  // chosen.
  m_current = -1;
  m_rules->setCurrentRow(-1);
  m_rules->clearSelection();
  m_updatingList = false;
}

void AdRulesDialog::Move(int offset) {
  const int row = m_rules->currentRow();
  if (row < 0 || m_rules->selectedItems().isEmpty()) return;
  const int target = row + offset;
  if (target < 0 || target >= static_cast<int>(m_working.size())) return;
  // The controls are not stored first: they belong to the moved rule, which
  // stays current at its new place.
  std::swap(m_working[row], m_working[target]);
  // Labels are swapped to match the swapped rules, keeping row i in step with rule i.
  const QString rowText = m_rules->item(row)->text();
  m_rules->item(row)->setText(m_rules->item(target)->text());
  m_rules->item(target)->setText(rowText);
  m_updatingList = true;
  m_rules->setCurrentRow(target);
  m_updatingList = false;
  m_current = target;
}

void AdRulesDialog::UpdateEnabling() {
  // The start and end markers matter only when neither whole-document mode is checked.
  const bool markers = !m_beforeHtml->isChecked() && !m_afterHtml->isChecked();
  m_start->setEnabled(markers);
  m_startInComment->setEnabled(markers);
  m_end->setEnabled(markers);
  m_endInComment->setEnabled(markers);
}

void AdRulesDialog::accept() {
  // Stored first so edits to the selected rule count even when no other row was chosen.
  StoreCurrent();
  m_settings.b_CM_Delete = m_enabled->isChecked() ? 1 : 0;
  // Replaces the whole list, so added, deleted and moved rules all take effect together.
  m_settings.l_CM_Del = m_working;
  QDialog::accept();
}
