// Page 1 "環境変数" of the settings dialog.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/settings_pages.h"

// Builds the User-Agent, Referer, header and Cookie sections from top to bottom and ends with
// Fill, so the controls show the copy as soon as the page exists.
AgentPage::AgentPage(Settings& copy, QWidget* parent) : SettingsPage(copy, parent) {
  auto* layout = new QVBoxLayout(this);

  auto* agentGroup = new QGroupBox(QStringLiteral("User-Agent"), this);
  auto* agentLayout = new QHBoxLayout(agentGroup);
  // The combo's text is the value; its list only offers candidates, and typing never adds to it.
  m_userAgent = MakeEditableCombo(agentGroup, "s_UserAgent");
  m_userAgent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_userAgent->setMinimumContentsLength(24);
  m_random = MakeCheck(agentGroup, QStringLiteral("ランダム選択"), "b_UARandom");
  agentLayout->addWidget(m_userAgent, 1);
  agentLayout->addWidget(m_random);
  layout->addWidget(agentGroup);

  auto* refererGroup = new QGroupBox(QStringLiteral("Referer"), this);
  auto* refererLayout = new QGridLayout(refererGroup);
  // The group is parented to the page; the radio ids 0, 1 and 2 are the values stored in
  // n_Referer.
  m_refererMode = new QButtonGroup(this);
  refererLayout->addWidget(
      MakeRadio(refererGroup, QStringLiteral("指定"), "n_Referer", 0, m_refererMode), 0, 0);
  refererLayout->addWidget(
      MakeRadio(refererGroup, QStringLiteral("自動"), "n_Referer", 1, m_refererMode), 0, 1);
  refererLayout->addWidget(
      MakeRadio(refererGroup, QStringLiteral("最初だけ指定"), "n_Referer", 2, m_refererMode), 0, 2);
  m_referer = MakeEdit(refererGroup, "s_Referer");
  refererLayout->addWidget(m_referer, 1, 0, 1, 3);
  layout->addWidget(refererGroup);

  auto* headers = new QFormLayout;
  m_accept = MakeEdit(this, "s_Accept");
  m_language = MakeEdit(this, "s_AccLanguage");
  headers->addRow(QStringLiteral("Accept :"), m_accept);
  headers->addRow(QStringLiteral("Accept-Language :"), m_language);
  layout->addLayout(headers);

  auto* cookieGroup = new QGroupBox(QStringLiteral("Cookie"), this);
  auto* cookieLayout = new QFormLayout(cookieGroup);
  m_sendCookie = MakeCheck(cookieGroup, QStringLiteral("Cookieを送信する"), "b_SendCookie");
  m_cookieUrl = MakeEdit(cookieGroup, "s_Cookie_URL");
  m_cookieData = MakeEdit(cookieGroup, "b_Cookie_Data");
  cookieLayout->addRow(m_sendCookie);
  cookieLayout->addRow(QStringLiteral("送信対象のURL"), m_cookieUrl);
  cookieLayout->addRow(QStringLiteral("送信するデータ"), m_cookieData);
  layout->addWidget(cookieGroup);
  layout->addStretch(1);

  // clicked fires only on user action, not on setChecked, so Fill calls UpdateEnabling itself.
  connect(m_sendCookie, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });

  Fill();
}

void AgentPage::Fill() {
  m_userAgent->clear();
  for (const std::string& agent : m_copy.l_UserAgentList) m_userAgent->addItem(FromCp932(agent));
  // The current value is always added as the last item, after the candidates, so the user can pick
  // it again after typing over it; setEditText then shows it.
  m_userAgent->addItem(FromCp932(m_copy.s_UserAgent));
  m_userAgent->setEditText(FromCp932(m_copy.s_UserAgent));
  // Only 1 counts as checked: a stored 2 shows unchecked, and Apply then writes 0.
  m_random->setChecked(m_copy.b_UARandom == 1);
  // An n_Referer outside 0..2 leaves all three radios unchecked.
  CheckRadio(m_refererMode, m_copy.n_Referer);
  m_referer->setText(FromCp932(m_copy.s_Referer));
  m_accept->setText(FromCp932(m_copy.s_Accept));
  m_language->setText(FromCp932(m_copy.s_AccLanguage));
  m_sendCookie->setChecked(m_copy.b_SendCookie == 1);
  m_cookieUrl->setText(FromCp932(m_copy.s_Cookie_URL));
  m_cookieData->setText(FromCp932(m_copy.b_Cookie_Data));
  UpdateEnabling();
}

void AgentPage::Apply() {
  // The list of candidates is not editable here; only the chosen value is.
  m_copy.s_UserAgent = ToCp932(m_userAgent->currentText());
  m_copy.b_UARandom = FlagOf(m_random->isChecked());
  // With no radio checked the stored value is kept, so a copy holding 5 still holds 5 after OK.
  m_copy.n_Referer = CheckedRadio(m_refererMode, m_copy.n_Referer);
  m_copy.s_Referer = ToCp932(m_referer->text());
  m_copy.s_Accept = ToCp932(m_accept->text());
  m_copy.s_AccLanguage = ToCp932(m_language->text());
  m_copy.b_SendCookie = FlagOf(m_sendCookie->isChecked());
  m_copy.s_Cookie_URL = ToCp932(m_cookieUrl->text());
  m_copy.b_Cookie_Data = ToCp932(m_cookieData->text());
}

// Only the URL and data fields follow the checkbox; disabled fields keep their text, and Apply
// still writes it.
void AgentPage::UpdateEnabling() {
  const bool cookie = m_sendCookie->isChecked();
  m_cookieUrl->setEnabled(cookie);
  m_cookieData->setEnabled(cookie);
}
