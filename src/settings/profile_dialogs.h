// The logic of the two profile dialogs, without any widgets: the list dialog
// ("設定ファイルの追加／削除", add and remove profiles) and its add dialog
// ("設定追加"). The Qt dialogs show what these compute and forward the
// user's actions to them.
//
// Profiles are not created on disk when added: a profile's file is first
// written when that profile is saved. Removed profiles' files are deleted
// only when the list dialog is confirmed; a cancelled dialog deletes nothing.
//
// UI thread only. Messages are code page 932 texts ready for ShowMessage.
#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"

// What the add dialog offers when it opens: "setting<n>.ini" and
// "新規設定<n>" for the first n that neither the list nor the program
// directory already uses.
struct NewProfileProposal {
  int number = 1;
  std::string fileName;
  std::string title;
};
NewProfileProposal ProposeNewProfile(const StringList& list, const std::string& programDir);

// The add dialog's OK. `element` is the list element to append ("file/title")
// when the input is accepted; otherwise `error` holds the message to show and
// the dialog stays open.
struct NewProfileCheck {
  std::string error;
  std::string element;
  bool accepted() const { return error.empty(); }
};
// Every "/" is removed from the file name (a profile file lies directly in
// the program directory) and ".ini" appended when it holds no ".ini"; "}",
// CR and LF are removed from both texts, because a list element cannot hold
// them in the master file.
NewProfileCheck ValidateNewProfile(const StringList& list, const std::string& programDir,
                                   std::string title, std::string fileName);

// The message texts (code page 932).
extern const char kMsgEnterTitle[];      // タイトルを入力して下さい
extern const char kMsgEnterFileName[];   // ファイル名を入力して下さい
extern const char kMsgFileNameExists[];  // そのファイル名はすでに存在しています

// The list dialog: a working copy of the profile list, the dialog's index
// (starting at the current profile), the selected line and the files to
// delete on OK.
class ProfileListEditor {
 public:
  ProfileListEditor(StringList list, std::string programDir, int index);

  const StringList& list() const { return m_list; }
  std::vector<std::string> Titles() const;  // the list box lines
  int index() const { return m_index; }
  int selectedLine() const { return m_selected; }  // -1: none
  const std::vector<std::string>& filesToDelete() const { return m_filesToDelete; }
  const std::string& programDir() const { return m_programDir; }

  // A click on a line: selects it and makes it the dialog's index. A line
  // outside the list is ignored.
  void Select(int line);
  // "削除": removes the selected line unless nothing is selected or it is
  // the last profile. Its file joins the files to delete; the index moves up
  // by one when above 0 and no line stays selected. True when removed.
  bool RemoveSelected();
  // What "追加" offers, and its OK: an empty result when the element was
  // appended (no line stays selected), else the message to show.
  NewProfileProposal ProposeAdd() const;
  std::string Add(const std::string& title, const std::string& fileName);
  // "OK" (a double-click on a line is Select followed by this): deletes the
  // removed profiles' files, ignoring failures. A file that an element of
  // the final list still names is kept.
  void Commit();

 private:
  StringList m_list;
  std::string m_programDir;
  int m_index;
  int m_selected = -1;
  std::vector<std::string> m_filesToDelete;
};
