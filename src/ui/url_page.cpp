/*
 * Builds the URL page: a top row with the profile combo box and its edit button, and a CUrlEdit
 * for the URLs below it. Profile switching and editing go through functions that take a
 * ProfileHost, whose callbacks read and replace the editor's text and reset the job. profileLoaded
 * is emitted after a switch changes the profile or an edited list is applied.
 */
#include "ui/url_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/profile_list_dialog.h"
#include "ui/qt_text.h"
#include "ui/url_edit.h"

CUrlPage::CUrlPage(Settings& settings, std::function<void()> resetJob, UserPrompts& prompts,
                   QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_resetJob(std::move(resetJob)),
      m_prompts(prompts),
      m_profiles(new QComboBox(this)),
      m_edit(new QPushButton(QStringLiteral("編集"), this)),
      m_editor(new CUrlEdit(this)) {
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("ダウンロードするURL( 複数指定可能 )"), this));
  top->addStretch(1);
  top->addWidget(new QLabel(QStringLiteral("設定名 ："), this));
  m_profiles->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_profiles->setMinimumContentsLength(12);
  top->addWidget(m_profiles);
  top->addWidget(m_edit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_editor, 1);
  m_editor->SetText("http://");

  // activated fires only on a user's choice, so refilling the list in FillProfileList does not
  // switch profiles.
  connect(m_profiles, &QComboBox::activated, this, &CUrlPage::OnProfileChosen);
  connect(m_edit, &QPushButton::clicked, this, &CUrlPage::OnEditProfiles);
}

void CUrlPage::FillProfileList(int index) {
  m_profiles->clear();
  for (const std::string& title : ProfileTitles(m_settings)) m_profiles->addItem(FromCp932(title));
  // An out-of-range index falls back to the first entry: 5 with three titles selects 0, and an
  // empty list selects nothing.
  if (index < 0 || index >= m_profiles->count()) index = 0;
  if (m_profiles->count() > 0) m_profiles->setCurrentIndex(index);
}

void CUrlPage::SetProfileControlsEnabled(bool enabled) {
  m_profiles->setEnabled(enabled);
  m_edit->setEnabled(enabled);
}

ProfileHost CUrlPage::Host() {
  ProfileHost host;
  host.resetToDefaults = m_resetJob;
  // The callbacks capture this, so a host must not be kept beyond the page's life.
  host.editorText = [this] { return m_editor->Text(); };
  host.setEditorText = [this](const std::string& text) { m_editor->SetText(text); };
  return host;
}

void CUrlPage::OnProfileChosen(int index) {
  if (index < 0) return;
  const int before = m_settings.n_select_ini;
  SwitchProfile(m_settings, index, Host());
  // Emitted only when SwitchProfile changed the selected profile number.
  if (m_settings.n_select_ini != before) emit profileLoaded();
}

void CUrlPage::OnEditProfiles() {
  // The current profile is saved first, through the same kind of host the later apply uses.
  SaveCurrentProfile(m_settings, Host());
  ProfileEditDialog dialog(m_settings.l_ini_list, m_settings.programDir, m_settings.n_select_ini,
                           m_prompts, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // A timed start may have begun while the dialog was open; the window then
  // disabled these controls, and a crawl's settings must not change under it.
  if (!m_edit->isEnabled()) return;
  ApplyProfileList(m_settings, dialog.editor().list(), dialog.editor().index(), Host());
  FillProfileList(m_settings.n_select_ini);
  emit profileLoaded();
}
