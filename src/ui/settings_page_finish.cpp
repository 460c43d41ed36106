// Page 3 "終了時処理" of the settings dialog.
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/file_helpers.h"
#include "ui/desktop_effects.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"

// The browse and preview buttons write nothing to the copy; only Apply moves the path into
// Settings.
FinishPage::FinishPage(Settings& copy, QWidget* parent) : SettingsPage(copy, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("ダウンロード終了時の処理"), this);
  auto* grid = new QGridLayout(group);
  m_exitWindows =
      MakeCheck(group, QStringLiteral("終了後にコンピュータの電源を切る"), "b_ExitWindows");
  m_soundWave = MakeCheck(group, QStringLiteral("WAVEを鳴らす"), "b_SoundWave");
  m_waveFile = MakeEdit(group, "s_WaveFile");
  auto* browse = new QPushButton(QStringLiteral("参照(&R)"), group);
  browse->setObjectName(QStringLiteral("browseWave"));
  auto* listen = new QPushButton(QStringLiteral("試聴"), group);
  listen->setObjectName(QStringLiteral("playWave"));
  m_showMessage = MakeCheck(group, QStringLiteral("終了メッセージ表示"), "b_ShowMessage");
  grid->addWidget(m_exitWindows, 0, 0, 1, 3);
  grid->addWidget(m_soundWave, 1, 0, 1, 3);
  grid->addWidget(m_waveFile, 2, 0);
  grid->addWidget(browse, 2, 1);
  grid->addWidget(listen, 2, 2);
  grid->addWidget(m_showMessage, 3, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  layout->addWidget(group);
  layout->addStretch(1);

  // clicked is user-only, so Fill calls UpdateEnabling for changes made in code.
  connect(m_soundWave, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
  connect(browse, &QPushButton::clicked, this, [this] { BrowseWave(); });
  connect(listen, &QPushButton::clicked, this, [this] { PlayPreview(); });

  Fill();
}

// Stops any preview still playing when the page is destroyed, in addition to the stop in the
// dialog's done.
FinishPage::~FinishPage() { StopPreview(); }

void FinishPage::Fill() {
  m_exitWindows->setChecked(m_copy.b_ExitWindows == 1);
  m_soundWave->setChecked(m_copy.b_SoundWave == 1);
  m_waveFile->setText(FromCp932(m_copy.s_WaveFile));
  m_showMessage->setChecked(m_copy.b_ShowMessage == 1);
  UpdateEnabling();
}

void FinishPage::Apply() {
  m_copy.b_ExitWindows = FlagOf(m_exitWindows->isChecked());
  m_copy.b_SoundWave = FlagOf(m_soundWave->isChecked());
  m_copy.s_WaveFile = ToCp932(m_waveFile->text());
  m_copy.b_ShowMessage = FlagOf(m_showMessage->isChecked());
}

void FinishPage::StopPreview() {
  // With no player set through SetSoundPlayer, both stopping and playing do nothing.
  if (m_player) m_player->Stop();
}

void FinishPage::BrowseWave() {
  // "*" rather than "*.*": file names without an extension are files too.
  const QString path = QFileDialog::getOpenFileName(
      this, QString(), m_waveFile->text(), QStringLiteral("WAVE (*.wav);;全てのファイル(*)"));
  // A cancelled file dialog returns an empty path, which leaves the field unchanged.
  if (!path.isEmpty()) m_waveFile->setText(path);
}

void FinishPage::PlayPreview() {
  // Plays the field's current text, even before OK, and only when that path names an existing
  // file; the checkbox state is not checked.
  const std::string path = ToCp932(m_waveFile->text());
  if (m_player && FileExists(path)) m_player->PlayWave(path);
}

// Only the path field follows the checkbox; the browse and "試聴" buttons stay enabled.
void FinishPage::UpdateEnabling() { m_waveFile->setEnabled(m_soundWave->isChecked()); }
