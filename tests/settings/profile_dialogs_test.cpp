/*
 * Tests the profile dialog logic in three parts. It proposes the next free "setting<n>.ini" name
 * and validates a new profile's title and file name. It also covers ProfileListEditor, which edits
 * the profile list and queues the files of removed profiles for deletion until Commit. Files live
 * in the fixture's scratch directory, whose path() ends in "/".
 */
#include "settings/profile_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/temp_dir.h"

namespace {

const std::string kNewTitle = "\x90\x56\x8b\x4b\x90\xdd\x92\xe8";  // 新規設定

class ProfileDialogsTest : public TempDirTest {};

TEST_F(ProfileDialogsTest, ProposalSkipsNumbersTheListOrTheDiskUses) {
  struct Row {
    const char* name;
    StringList list;
    std::vector<std::string> files;
    int expected;
  };
  // The number is the smallest n from 1 that no list element's file part (the text before '/') and
  // no file on disk uses; 1 and 2 listed plus 4 on disk gives 3.
  const std::vector<Row> rows = {
      {"nothing used", {"default.ini/default"}, {}, 1},
      {"list has 1", {"default.ini/default", "setting1.ini/A"}, {}, 2},
      {"list has 1, disk has 2", {"setting1.ini/A"}, {"setting2.ini"}, 3},
      {"disk has 1", {"default.ini/default"}, {"setting1.ini"}, 2},
      {"list has 1 and 2, disk has 4", {"setting1.ini/A", "setting2.ini/B"}, {"setting4.ini"}, 3},
      {"prefix without the slash is no match", {"setting1.ini.bak/A"}, {}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const std::string& f : row.files) WriteFile(f, "");
    const NewProfileProposal p = ProposeNewProfile(row.list, path());
    EXPECT_EQ(p.number, row.expected);
    EXPECT_EQ(p.fileName, "setting" + std::to_string(row.expected) + ".ini");
    EXPECT_EQ(p.title, kNewTitle + std::to_string(row.expected));
    // Removed so each row sees only its own files.
    for (const std::string& f : row.files) std::filesystem::remove(path() + f);
  }
}

TEST_F(ProfileDialogsTest, ProposalAcceptsADirectoryWithoutTrailingSlash) {
  WriteFile("setting1.ini", "");
  std::string dir = path();
  // Drops the trailing '/'; the proposal must still find setting1.ini.
  dir.pop_back();
  EXPECT_EQ(ProposeNewProfile({}, dir).number, 2);
}

TEST_F(ProfileDialogsTest, NewProfileInputIsCheckedInOrder) {
  WriteFile("taken.ini", "");
  const StringList list = {"default.ini/default", "listed.ini/Listed"};
  struct Row {
    const char* name;
    std::string title, fileName;
    std::string error, element;
  };
  // Checks run title first, then file name, then existence. Line breaks and '}' are stripped from
  // both fields and '/' from the file name. ".ini" is appended unless the name already contains
  // it, case-sensitively, so "x.INI" becomes "x.INI.ini". The element joins file name and title
  // with '/', so a title may itself hold '/'.
  const std::vector<Row> rows = {
      {"accepted", "Mine", "mine", "", "mine.ini/Mine"},
      {"slashes removed", "T", "a/b", "", "ab.ini/T"},
      {"ini anywhere kept", "T", "x.ini.bak", "", "x.ini.bak/T"},
      {"ini is case-sensitive", "T", "x.INI", "", "x.INI.ini/T"},
      {"title may hold slashes", "a/b", "f.ini", "", "f.ini/a/b"},
      {"dots stay inside the directory", "T", "..", "", "...ini/T"},
      {"braces and line breaks removed", "T}\r\n", "f}\n", "", "f.ini/T"},
      {"empty title first", "", "", kMsgEnterTitle, ""},
      {"title of braces only", "}}", "f", kMsgEnterTitle, ""},
      {"empty file name", "T", "", kMsgEnterFileName, ""},
      {"file name of slashes only", "T", "//", kMsgEnterFileName, ""},
      {"exists on disk", "T", "taken", kMsgFileNameExists, ""},
      {"exists in the list", "T", "listed.ini", kMsgFileNameExists, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // accepted() holds exactly when no error is set.
    const NewProfileCheck check = ValidateNewProfile(list, path(), row.title, row.fileName);
    EXPECT_EQ(check.error, row.error);
    EXPECT_EQ(check.element, row.element);
    EXPECT_EQ(check.accepted(), row.error.empty());
  }
}

TEST(ProfileMessagesTest, MessagesAreTheCodePage932Texts) {
  // The message constants are pinned as raw bytes, one in full and two by length, 26 and 36 bytes.
  EXPECT_EQ(std::string(kMsgEnterTitle),
            "\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba"
            "\x82\xb3\x82\xa2");
  EXPECT_EQ(std::string(kMsgEnterFileName).size(), 26u);
  EXPECT_EQ(std::string(kMsgFileNameExists).size(), 36u);
}

class ProfileListEditorTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (const char* f : {"a.ini", "b.ini", "c.ini"}) WriteFile(f, "x");
  }
  StringList Three() const { return {"a.ini/A", "b.ini/B", "c.ini/C"}; }
};

TEST_F(ProfileListEditorTest, OpensWithTitlesAndNothingSelected) {
  // Opens with index 2 as the current profile and no line selected, shown as -1.
  const ProfileListEditor editor(Three(), path(), 2);
  EXPECT_EQ(editor.Titles(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(editor.index(), 2);
  EXPECT_EQ(editor.selectedLine(), -1);
  EXPECT_TRUE(editor.filesToDelete().empty());
}

TEST_F(ProfileListEditorTest, RemoveNeedsASelectionAndMoreThanOneProfile) {
  ProfileListEditor editor(Three(), path(), 1);
  // Nothing is selected yet.
  EXPECT_FALSE(editor.RemoveSelected());
  EXPECT_EQ(editor.list().size(), 3u);

  ProfileListEditor single({"a.ini/A"}, path(), 0);
  single.Select(0);
  // The only profile cannot be removed even when selected.
  EXPECT_FALSE(single.RemoveSelected());
  EXPECT_EQ(single.list().size(), 1u);
  EXPECT_TRUE(single.filesToDelete().empty());
}

TEST_F(ProfileListEditorTest, RemovingSelectsThePreviousProfileAndOkDeletesTheFile) {
  ProfileListEditor editor(Three(), path(), 0);
  // Selecting a line also makes it the current index.
  editor.Select(1);
  EXPECT_EQ(editor.index(), 1);
  // Removal moves the index to the previous line, clears the selection and queues the full path of
  // b.ini.
  ASSERT_TRUE(editor.RemoveSelected());
  EXPECT_EQ(editor.list(), (StringList{"a.ini/A", "c.ini/C"}));
  EXPECT_EQ(editor.index(), 0);
  EXPECT_EQ(editor.selectedLine(), -1);
  EXPECT_EQ(editor.filesToDelete(), std::vector<std::string>{path() + "b.ini"});
  EXPECT_TRUE(Exists("b.ini"));  // nothing happens on disk before OK

  // Commit carries out the queued deletions.
  editor.Commit();
  EXPECT_FALSE(Exists("b.ini"));
  EXPECT_TRUE(Exists("a.ini"));
  EXPECT_TRUE(Exists("c.ini"));
}

TEST_F(ProfileListEditorTest, RemovingTheFirstSelectsTheNewFirst) {
  ProfileListEditor editor(Three(), path(), 2);
  editor.Select(0);
  ASSERT_TRUE(editor.RemoveSelected());
  EXPECT_EQ(editor.index(), 0);
  EXPECT_EQ(editor.list().front(), "b.ini/B");
}

TEST_F(ProfileListEditorTest, CancelDeletesNothing) {
  {
    // The editor is destroyed without Commit, so the queued deletion of c.ini is dropped.
    ProfileListEditor editor(Three(), path(), 0);
    editor.Select(2);
    ASSERT_TRUE(editor.RemoveSelected());
  }  // closed without OK
  EXPECT_TRUE(Exists("c.ini"));
}

TEST_F(ProfileListEditorTest, ElementsWithoutAFilePartDeleteNothing) {
  // "/NoFile" has an empty file part and "noslash" has no '/' at all; removing either queues
  // nothing.
  ProfileListEditor editor({"/NoFile", "noslash", "a.ini/A"}, path(), 0);
  editor.Select(0);
  ASSERT_TRUE(editor.RemoveSelected());
  editor.Select(0);
  ASSERT_TRUE(editor.RemoveSelected());
  EXPECT_TRUE(editor.filesToDelete().empty());
  EXPECT_EQ(editor.list(), StringList{"a.ini/A"});
}

TEST_F(ProfileListEditorTest, AFileStillNamedByTheListIsKept) {
  ProfileListEditor editor({"a.ini/A", "a.ini/Copy", "b.ini/B"}, path(), 0);
  editor.Select(0);
  ASSERT_TRUE(editor.RemoveSelected());
  // a.ini is still named by "a.ini/Copy", so Commit keeps it.
  editor.Commit();
  EXPECT_TRUE(Exists("a.ini"));
}

TEST_F(ProfileListEditorTest, AddAppendsOrReportsTheProblem) {
  ProfileListEditor editor(Three(), path(), 0);
  // a, b and c are taken, so the first free proposal is setting1.ini.
  const NewProfileProposal p = editor.ProposeAdd();
  EXPECT_EQ(p.fileName, "setting1.ini");
  editor.Select(1);
  // An empty return means the element was appended; the selection clears but the index stays at 1.
  EXPECT_EQ(editor.Add(p.title, p.fileName), "");
  EXPECT_EQ(editor.list().back(), "setting1.ini/" + p.title);
  EXPECT_EQ(editor.selectedLine(), -1);
  EXPECT_EQ(editor.index(), 1);
  EXPECT_FALSE(Exists("setting1.ini"));  // written when first saved

  EXPECT_EQ(editor.Add("Again", "setting1.ini"), kMsgFileNameExists);
  // "b" becomes b.ini, which already exists on disk.
  EXPECT_EQ(editor.Add("X", "b"), kMsgFileNameExists);  // b.ini is on disk
  EXPECT_EQ(editor.list().size(), 4u);
  // setting1.ini is now listed, so the next proposal is 2.
  EXPECT_EQ(editor.ProposeAdd().number, 2);
}

TEST_F(ProfileListEditorTest, SelectingOutsideTheListIsIgnored) {
  ProfileListEditor editor(Three(), path(), 1);
  // Both indexes are out of range, so index and selection stay unchanged.
  editor.Select(3);
  editor.Select(-1);
  EXPECT_EQ(editor.index(), 1);
  EXPECT_EQ(editor.selectedLine(), -1);
}

}  // namespace
