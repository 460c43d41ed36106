#include "ui/settings_page.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/digit_edit.h"

SettingsPage::SettingsPage(Settings& copy, QWidget* parent) : QWidget(parent), m_copy(copy) {}

QCheckBox* MakeCheck(QWidget* parent, const QString& caption, const char* key) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(key));
  return box;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& caption, const char* key, int value,
                        QButtonGroup* group) {
  auto* radio = new QRadioButton(caption, parent);
  radio->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(key)).arg(value));
  group->addButton(radio, value);
  return radio;
}

QLineEdit* MakeEdit(QWidget* parent, const char* key) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(key));
  return edit;
}

CDigitEdit* MakeDigitEdit(QWidget* parent, const char* key, int maxLength) {
  auto* edit = new CDigitEdit(parent, maxLength);
  edit->setObjectName(QString::fromLatin1(key));
  return edit;
}

QComboBox* MakeEditableCombo(QWidget* parent, const char* key) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(key));
  combo->setEditable(true);
  // The typed text is the value; Return must not append it to the list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

void CheckRadio(QButtonGroup* group, int value) {
  // An exclusive group never lets its last checked radio go; switch the
  // exclusivity off for a moment so that "none" can be shown too.
  const bool exclusive = group->exclusive();
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == value);
  group->setExclusive(exclusive);
}

int CheckedRadio(const QButtonGroup* group, int fallback) {
  const int id = group->checkedId();
  return id == -1 ? fallback : id;
}
