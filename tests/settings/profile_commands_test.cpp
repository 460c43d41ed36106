/*
 * Tests the commands that tie the profile settings to the window: combo titles and index,
 * switching profiles, saving the current profile and applying an edited profile list. A FakeWindow
 * supplies the ProfileHost callbacks, counting resets and holding the URL editor's text. The
 * fixture writes two profiles and a master file listing them, then loads that master file.
 */
#include "settings/profile_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/profiles.h"
#include "settings/temp_dir.h"

namespace {

// Stands in for the window: the URL editor's text and the crawl job's reset.
struct FakeWindow {
  std::string editor;
  int resets = 0;
  Settings* settings = nullptr;

  // Callbacks in order: reset the crawl and settings, read the editor text, replace it. The reset
  // dereferences settings, so that pointer must be set before any command runs.
  ProfileHost Host() {
    return {[this] {
              ++resets;
              settings->ResetSettings();
            },
            [this] { return editor; }, [this](const std::string& text) { editor = text; }};
  }
};

class ProfileCommandsTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    settings.programDir = path();
    settings.ResetSettings();
    WriteFile("a.ini", "s_Tab_URL{\r\nhttp://a.example/\r\n}\r\nn_Depth=1\r\n");
    WriteFile("b.ini", "s_Tab_URL{\r\nhttp://b.example/\r\n}\r\nn_Depth=2\r\n");
    // The master file lists a.ini as "A" and b.ini as "B", with the first selected.
    WriteFile("vodaduz.eza", "l_ini_list{\r\na.ini/A\r\nb.ini/B\r\n}\r\nn_select_ini=0\r\n");
    LoadMasterFile(settings);
    window.settings = &settings;
    // Seeds the editor with the URL now held in settings.
    window.editor = settings.s_Tab_URL;
  }

  Settings settings;
  FakeWindow window;
};

TEST_F(ProfileCommandsTest, ComboShowsTitlesAndAValidSelection) {
  EXPECT_EQ(ProfileTitles(settings), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ProfileComboIndex(settings), 0);
  settings.n_select_ini = 2;
  // An index past the list's end shows as the first entry.
  EXPECT_EQ(ProfileComboIndex(settings), 0);
  settings.n_select_ini = 1;
  EXPECT_EQ(ProfileComboIndex(settings), 1);
}

TEST_F(ProfileCommandsTest, SwitchSavesTheCurrentProfileAndLoadsTheNewOne) {
  window.editor = "http://edited.example/";
  settings.n_Depth = 5;

  // Saves the editor text and n_Depth into a.ini, resets once, then loads b.ini and pushes its URL
  // back into the editor.
  SwitchProfile(settings, 1, window.Host());

  EXPECT_EQ(window.resets, 1);
  EXPECT_EQ(settings.n_select_ini, 1);
  EXPECT_EQ(settings.n_Depth, 2);
  EXPECT_EQ(settings.s_Tab_URL, "http://b.example/");
  EXPECT_EQ(window.editor, "http://b.example/");

  // A fresh Settings reads a.ini from disk to prove the save reached the file.
  Settings saved;
  saved.programDir = path();
  saved.ResetSettings();
  LoadProfile(saved, "a.ini");
  EXPECT_EQ(saved.s_Tab_URL, "http://edited.example/");
  EXPECT_EQ(saved.n_Depth, 5);
}

TEST_F(ProfileCommandsTest, SwitchToTheSameProfileOnlySaves) {
  window.editor = "http://same.example/";
  SwitchProfile(settings, 0, window.Host());
  // Choosing the current profile saves without a reset.
  EXPECT_EQ(window.resets, 0);
  EXPECT_EQ(settings.s_Tab_URL, "http://same.example/");
  EXPECT_NE(ReadFile("a.ini").find("http://same.example/"), std::string::npos);
}

TEST_F(ProfileCommandsTest, SwitchIgnoresIndexesOutsideTheList) {
  const std::string before = ReadFile("a.ini");
  SwitchProfile(settings, -1, window.Host());
  EXPECT_EQ(ReadFile("a.ini"), before);  // a negative index does not even save

  // Index 2 is past the end: there is no reset and the selection stays.
  SwitchProfile(settings, 2, window.Host());
  EXPECT_EQ(window.resets, 0);
  EXPECT_EQ(settings.n_select_ini, 0);
}

TEST_F(ProfileCommandsTest, SwitchWithoutAHostResetsTheSettingsItself) {
  settings.l_AcceptList = {"*.html"};
  // An empty ProfileHost has no callbacks; the command still resets, so list values absent from
  // b.ini end up empty.
  SwitchProfile(settings, 1, ProfileHost{});
  EXPECT_EQ(settings.n_Depth, 2);
  EXPECT_TRUE(settings.l_AcceptList.empty());
}

TEST_F(ProfileCommandsTest, AppliedListSelectsAndLoadsTheDialogsIndex) {
  window.editor = "http://before-edit.example/";
  SaveCurrentProfile(settings, window.Host());
  EXPECT_NE(ReadFile("a.ini").find("http://before-edit.example/"), std::string::npos);

  ApplyProfileList(settings, {"b.ini/B", "new.ini/New"}, 1, window.Host());
  EXPECT_EQ(settings.l_ini_list, (StringList{"b.ini/B", "new.ini/New"}));
  EXPECT_EQ(settings.n_select_ini, 1);
  // A profile not on disk loads default values and is not created.
  EXPECT_EQ(settings.s_Tab_URL, "http://");  // new.ini is not on disk yet
  EXPECT_EQ(window.editor, "http://");
  EXPECT_EQ(window.resets, 1);
  EXPECT_FALSE(Exists("new.ini"));
}

TEST_F(ProfileCommandsTest, AppliedListWithABadIndexSelectsTheFirst) {
  for (int index : {-1, 5}) {
    SCOPED_TRACE(index);
    ApplyProfileList(settings, {"b.ini/B", "a.ini/A"}, index, window.Host());
    EXPECT_EQ(settings.n_select_ini, 0);
    // Either bad index falls back to b.ini, the first element, whose n_Depth is 2.
    EXPECT_EQ(settings.n_Depth, 2);
  }
}

}  // namespace
