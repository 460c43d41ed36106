// SettingsDialog ("取得設定"): edits the crawl options (group A of Settings)
// of the current profile on seven pages chosen from a tree on the left.
//
// The dialog edits the Settings object it is given, which must be the
// caller's private copy: run it modally, and on Accepted copy the crawl
// options back into the live settings; on Rejected drop the copy. Pages write
// the copy when they are filled (clamped waits, an out-of-range title type),
// when some controls are clicked, and on OK, so a cancelled dialog must never
// have been given the live settings. Only crawl-option fields are touched.
//
// Buttons: "OK" applies pages 0 to 6 in order and accepts; "ｷｬﾝｾﾙ" rejects;
// "設定初期化" asks for confirmation, resets the copy's crawl options
// (s_Directory kept, the user-agent list and value from the built-in
// defaults) and fills every page again. Nothing is written to disk here.
//
// GUI thread only. The copy must outlive the dialog.
#pragma once

#include <QDialog>
#include <array>

#include "settings/settings.h"
#include "ui/folder_chooser.h"
#include "ui/settings_pages.h"

class QStackedWidget;
class QTreeWidget;
class SettingsPage;
class SoundPlayer;
class UserPrompts;

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 7;

  explicit SettingsDialog(Settings& copy, QWidget* parent = nullptr);

  // The "..." button of the save location asks this chooser (default:
  // ChooseFolder).
  void SetFolderChooser(FolderChooser chooser);
  // The "試聴" button of the end-of-crawl page plays through this player
  // (not owned, must outlive the dialog); without one the button does
  // nothing. The dialog stops the sound when it closes.
  void SetSoundPlayer(SoundPlayer* player);
  // The "設定初期化" question goes through these prompts (not owned); without
  // them a message box of the dialog's own asks.
  void SetUserPrompts(UserPrompts* prompts) { m_prompts = prompts; }

  // Shows page 0..6 and selects its tree item; other numbers are ignored.
  void ShowPage(int pageNumber);
  int CurrentPage() const;

  // The reset behind "設定初期化", without the question.
  void ResetToDefaults();

  void accept() override;
  void done(int result) override;

 private:
  void AskAndReset();

  Settings& m_copy;
  QTreeWidget* m_tree;
  QStackedWidget* m_stack;
  std::array<SettingsPage*, kPageCount> m_pages{};
  UserPrompts* m_prompts = nullptr;
};
