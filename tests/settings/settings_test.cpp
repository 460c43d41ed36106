/*
 * Checks how Settings treats its field groups. The default constructor gives the defaults.
 * ResetCrawlOptions and CopyCrawlOptionsFrom act on group A, the crawl options, and ResetSettings
 * on every group. Expected records are assembled with the sample helpers and compared through the
 * profile text, plus direct checks on run-time fields the text does not hold.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "settings/profiles.h"
#include "settings/sample_settings.h"

namespace {

// The profile text covers every stored field, so equal texts mean equal
// stored settings; the run-time fields are compared by the tests.
std::string Stored(const Settings& s) { return FormatProfileText(s).text(); }

TEST(SettingsTest, FreshRecordHoldsTheDocumentedDefaults) {
  const Settings s;
  EXPECT_EQ(s.b_else_src, 1);
  EXPECT_EQ(s.b_updir_src, 1);
  EXPECT_EQ(s.n_Depth, 10);
  EXPECT_EQ(s.s_DefaultPage, "index.html");
  EXPECT_EQ(s.s_UserAgent, "Mozilla/4.7 [ja] (Win98; I)");
  EXPECT_EQ(s.n_WaitTime, 400);
  EXPECT_EQ(s.n_UpperSize, 10000000);
  EXPECT_EQ(s.n_RegetSecond, 50);
  EXPECT_EQ(s.nAutoStartTime, 16777216);
  EXPECT_EQ(s.s_LogName, "Log.html");
  EXPECT_EQ(s.s_ErrorLogName, "Error.log.txt");
  EXPECT_EQ(s.s_Cookie_URL, "http://");
  EXPECT_EQ(s.b_IgnoreURL, 1);
  EXPECT_EQ(s.b_CM_Delete, 1);
  EXPECT_EQ(s.s_Tab_URL, "http://");
  EXPECT_EQ(s.n_x_size, 530);
  EXPECT_EQ(s.n_y_size, 360);
}

// Group A returns to its defaults except s_Directory, which is kept. Its lists are cleared, not
// refilled, and onePageOnly and authScope reset, while groups B and C keep their changed values.
TEST(SettingsTest, ResetCrawlOptionsRestoresGroupAButKeepsTheSaveDirectory) {
  Settings s;
  ChangeCrawlOptions(s);
  ChangeOtherGroups(s);
  const Settings before = s;

  s.ResetCrawlOptions();

  Settings expected;
  CopyOtherGroups(expected, before);
  // expected starts as a fresh record, so it needs the kept s_Directory before the texts can
  // match.
  expected.s_Directory = "/data/mirror/";
  EXPECT_EQ(Stored(s), Stored(expected));
  EXPECT_TRUE(s.l_PastSaveDir.empty());
  EXPECT_TRUE(s.l_UserAgentList.empty());
  EXPECT_EQ(s.onePageOnly, 0);
  EXPECT_EQ(s.authScope, "");
  EXPECT_EQ(s.quietMode, 1);  // group C is not part of the crawl options
}

// ResetSettings restores every group but keeps the profile list, the selection and the URL text.
// s_Directory comes from programDir, and the window is centred on the screenSize result, here
// (1280 - 530) / 2 = 375 and (1024 - 360) / 2 = 332.
TEST(SettingsTest, ResetSettingsRestoresDefaultsAndCentresTheWindow) {
  Settings s;
  ChangeCrawlOptions(s);
  ChangeOtherGroups(s);
  // Replaces the screen query so the centring works from known numbers.
  s.screenSize = [] { return ScreenSize{1280, 1024}; };

  s.ResetSettings();

  EXPECT_EQ(s.s_Directory, "/opt/daveriv/");
  EXPECT_EQ(s.n_Depth, 10);
  EXPECT_EQ(s.authScope, "");
  EXPECT_EQ(s.b_ReplaceURL, 0);
  EXPECT_EQ(s.b_AcceptURL, 0);
  EXPECT_EQ(s.b_IgnoreURL, 1);
  EXPECT_EQ(s.b_ShowIgnore, 1);
  EXPECT_EQ(s.b_OnlyAccept, 0);
  EXPECT_EQ(s.b_CM_Delete, 1);
  EXPECT_TRUE(s.l_ReplaceURL.empty());
  EXPECT_TRUE(s.l_AcceptList.empty());
  EXPECT_TRUE(s.l_BanList.empty());
  EXPECT_TRUE(s.l_CM_Del.empty());
  EXPECT_EQ(s.n_x_pos, (1280 - 530) / 2);
  EXPECT_EQ(s.n_y_pos, (1024 - 360) / 2);
  EXPECT_EQ(s.n_x_size, 530);
  EXPECT_EQ(s.n_y_size, 360);
  EXPECT_EQ(s.b_Maxmized, 0);
  EXPECT_EQ(s.quietMode, 0);
  // The profile list, its selection and the URL text survive: a profile
  // switch resets and then loads the profile the list names.
  EXPECT_EQ(s.l_ini_list, (StringList{"a.ini/A", "b.ini/B"}));
  EXPECT_EQ(s.n_select_ini, 1);
  EXPECT_EQ(s.s_Tab_URL, "http://site.example/");
}

// Copies group A, including onePageOnly and authScope, and leaves programDir, quietMode and the
// group B lists of the target untouched.
TEST(SettingsTest, CopyCrawlOptionsCopiesGroupAOnly) {
  Settings source;
  ChangeCrawlOptions(source);
  Settings target;
  ChangeOtherGroups(target);
  const Settings before = target;

  target.CopyCrawlOptionsFrom(source);

  // Starting from source gives the copied group A; CopyOtherGroups then restores groups B and C
  // from the target's earlier state.
  Settings expected = source;
  CopyOtherGroups(expected, before);
  EXPECT_EQ(Stored(target), Stored(expected));
  EXPECT_EQ(target.onePageOnly, 1);
  EXPECT_EQ(target.authScope, "http://auth.example/");
  EXPECT_EQ(target.programDir, "/opt/daveriv/");
  EXPECT_EQ(target.quietMode, 1);
  EXPECT_EQ(target.l_BanList, StringList{"*.zip"});
}

// Source and target are the same object here, and the stored text must come out identical.
TEST(SettingsTest, CopyCrawlOptionsFromItselfChangesNothing) {
  Settings s;
  ChangeCrawlOptions(s);
  const std::string before = Stored(s);
  s.CopyCrawlOptionsFrom(s);
  EXPECT_EQ(Stored(s), before);
}

}  // namespace
