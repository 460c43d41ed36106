// CUrlPage, tab 0: the start URLs of a crawl in a CUrlEdit, and the choice
// of the settings profile whose URL text is being edited ("設定名 ：" with
// its drop-down list and the "編集" button for the profile list dialog).
//
// The page works on the live Settings through the profile commands; the
// window disables the profile controls while a crawl runs, so they never
// change settings a worker reads. GUI thread only.
#pragma once

#include <QWidget>
#include <functional>

#include "settings/profile_commands.h"
#include "settings/settings.h"

class QComboBox;
class QPushButton;
class QLabel;
class CUrlEdit;
class UserPrompts;

class CUrlPage : public QWidget {
  Q_OBJECT

 public:
  // `resetJob` resets the crawl job that owns `settings` (the queue stays).
  // The settings and the prompts must outlive the page.
  CUrlPage(Settings& settings, std::function<void()> resetJob, UserPrompts& prompts,
           QWidget* parent = nullptr);

  CUrlEdit* editor() const { return m_editor; }
  QComboBox* profileCombo() const { return m_profiles; }
  QPushButton* editButton() const { return m_edit; }

  // Every profile's title in list order; selects `index`, or the first
  // line when the index is outside the list.
  void FillProfileList(int index);
  void SetProfileControlsEnabled(bool enabled);
  // What the profile commands need of the window: the job's reset and the
  // editor's text.
  ProfileHost Host();

 public slots:
  // The user picked another line of the drop-down list.
  void OnProfileChosen(int index);
  // "編集": the profile list dialog on a copy of the list.
  void OnEditProfiles();

 signals:
  // Another profile's settings were loaded into the live Settings.
  void profileLoaded();

 private:
  Settings& m_settings;
  std::function<void()> m_resetJob;
  UserPrompts& m_prompts;
  QComboBox* m_profiles;
  QPushButton* m_edit;
  CUrlEdit* m_editor;
};
