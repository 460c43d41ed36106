/*
 * Works out what the profile dialogs offer and accept, and keeps the list dialog's working state.
 * List elements have the form "file/title", and every check here finds a file by the text before
 * the first "/". ProfileListEditor works on a copy of the list: ProposeAdd and Add go through
 * ProposeNewProfile and ValidateNewProfile, RemoveSelected only queues the removed file's path,
 * and Commit deletes the queued files after checking them against the final list. Dropping the
 * editor without calling Commit leaves the disk untouched.
 */
#include "settings/profile_dialogs.h"

#include <algorithm>
#include <string_view>

#include "base/file_helpers.h"
#include "platform/fs.h"
#include "settings/profiles.h"

const char kMsgEnterTitle[] =
    "\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba\x82\xb3"
    "\x82\xa2";
const char kMsgEnterFileName[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba"
    "\x82\xb3\x82\xa2";
const char kMsgFileNameExists[] =
    "\x82\xbb\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xcd\x82\xb7\x82\xc5\x82\xc9"
    "\x91\xb6\x8d\xdd\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7";

namespace {

constexpr std::string_view kNewProfileTitle = "\x90\x56\x8b\x4b\x90\xdd\x92\xe8";  // 新規設定

std::string WithTrailingSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool ListHasFile(const StringList& list, std::string_view fileName) {
  // The "/" in the prefix makes the match exact on the file part, so "setting1.ini" does not match
  // "setting10.ini/x".
  const std::string prefix = std::string(fileName) + "/";
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& element) { return element.starts_with(prefix); });
}

void RemoveChars(std::string& text, std::string_view chars) {
  std::erase_if(text, [&](char c) { return chars.find(c) != std::string_view::npos; });
}

}  // namespace

// With "setting1.ini" and "setting2.ini" in the list, n reaches 3. If setting3.ini already exists
// on disk, n becomes 4, and the proposal is 4, "setting4.ini" and the title text with 4 appended.
NewProfileProposal ProposeNewProfile(const StringList& list, const std::string& programDir) {
  const std::string dir = WithTrailingSlash(programDir);
  auto fileFor = [](int n) { return "setting" + std::to_string(n) + ".ini"; };
  int n = 1;
  while (ListHasFile(list, fileFor(n))) ++n;
  while (FileExists(dir + fileFor(n))) ++n;
  return {n, fileFor(n), std::string(kNewProfileTitle) + std::to_string(n)};
}

NewProfileCheck ValidateNewProfile(const StringList& list, const std::string& programDir,
                                   std::string title, std::string fileName) {
  // The removal happens before the empty checks, so a name made only of "/" counts as empty.
  RemoveChars(fileName, "/}\r\n");
  RemoveChars(title, "}\r\n");
  if (title.empty()) return {kMsgEnterTitle, {}};
  if (fileName.empty()) return {kMsgEnterFileName, {}};
  // ".ini" found anywhere counts: "a.ini.bak" stays as it is, while "foo" becomes "foo.ini".
  if (fileName.find(".ini") == std::string::npos) fileName += ".ini";
  // Both the disk and the list are checked, because an added profile's file does not exist until
  // that profile is first saved.
  if (FileExists(WithTrailingSlash(programDir) + fileName) || ListHasFile(list, fileName)) {
    return {kMsgFileNameExists, {}};
  }
  return {{}, fileName + "/" + title};
}

ProfileListEditor::ProfileListEditor(StringList list, std::string programDir, int index)
    : m_list(std::move(list)),
      m_programDir(WithTrailingSlash(std::move(programDir))),
      m_index(index) {}

std::vector<std::string> ProfileListEditor::Titles() const {
  std::vector<std::string> titles;
  titles.reserve(m_list.size());
  for (const std::string& element : m_list) titles.push_back(ProfileElementTitle(element));
  return titles;
}

void ProfileListEditor::Select(int line) {
  if (line < 0 || line >= static_cast<int>(m_list.size())) return;
  m_selected = line;
  m_index = line;
}

bool ProfileListEditor::RemoveSelected() {
  // At least one profile always stays in the list.
  if (m_selected < 0 || m_list.size() <= 1) return false;
  const std::string& element = m_list[m_selected];
  const size_t slash = element.find('/');
  // An element with no "/" or with an empty file part queues nothing.
  if (slash != std::string::npos && slash > 0) {
    m_filesToDelete.push_back(m_programDir + element.substr(0, slash));
  }
  m_list.erase(m_list.begin() + m_selected);
  m_selected = -1;
  // The index moves up whichever line was removed: index 2 becomes 1, and 0 stays 0.
  if (m_index > 0) --m_index;
  return true;
}

NewProfileProposal ProfileListEditor::ProposeAdd() const {
  return ProposeNewProfile(m_list, m_programDir);
}

std::string ProfileListEditor::Add(const std::string& title, const std::string& fileName) {
  NewProfileCheck check = ValidateNewProfile(m_list, m_programDir, title, fileName);
  if (!check.accepted()) return check.error;
  m_list.push_back(std::move(check.element));
  m_selected = -1;
  return {};
}

void ProfileListEditor::Commit() {
  for (const std::string& path : m_filesToDelete) {
    // Each queued path is m_programDir followed by the file name, so this recovers the name.
    const std::string fileName = path.substr(m_programDir.size());
    // A hand-edited list can name one file twice; removing one of the two
    // profiles must not take the other's settings with it.
    if (!IsProfileFileName(fileName) || ListHasFile(m_list, fileName)) continue;
    // A failed removal is not reported.
    platform::fs::RemoveFile(path);
  }
  // Clearing the queue means a second Commit deletes nothing more.
  m_filesToDelete.clear();
}
