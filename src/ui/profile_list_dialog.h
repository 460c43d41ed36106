// The two profile dialogs over ProfileListEditor: the list dialog
// "設定ファイルの追加／削除" (a list of profile titles, "追加", "削除", "OK",
// "ｷｬﾝｾﾙ") and its add dialog "設定追加" ("タイトル：", "ファイル名：").
// The editor does the work; the dialogs show its state and forward clicks.
//
// Removed profiles' files are deleted only by OK (or a double-click, which
// is a selection followed by OK); Cancel deletes nothing. GUI thread only.
#pragma once

#include <QDialog>
#include <string>

#include "settings/profile_dialogs.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class UserPrompts;

class ProfileAddDialog : public QDialog {
  Q_OBJECT

 public:
  // Offers the first free "setting<n>.ini" / "新規設定<n>"; OK appends to
  // `editor`'s list or shows the editor's message and stays open.
  ProfileAddDialog(ProfileListEditor& editor, UserPrompts& prompts, QWidget* parent = nullptr);

  QLineEdit* titleEdit() const { return m_title; }
  QLineEdit* fileNameEdit() const { return m_fileName; }
  QPushButton* okButton() const { return m_ok; }

 public slots:
  void OnOk();

 private:
  ProfileListEditor& m_editor;
  UserPrompts& m_prompts;
  QLineEdit* m_title;
  QLineEdit* m_fileName;
  QPushButton* m_ok;
};

class ProfileEditDialog : public QDialog {
  Q_OBJECT

 public:
  ProfileEditDialog(StringList list, std::string programDir, int index, UserPrompts& prompts,
                    QWidget* parent = nullptr);

  // The working list and the dialog's index, read by the caller after OK.
  const ProfileListEditor& editor() const { return m_editor; }
  QListWidget* listWidget() const { return m_lines; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }

 public slots:
  void OnAdd();
  void OnRemove();
  void OnOk();

 private:
  void Refill();

  ProfileListEditor m_editor;
  UserPrompts& m_prompts;
  QListWidget* m_lines;
  QPushButton* m_add;
  QPushButton* m_remove;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};
