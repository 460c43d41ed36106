/*
 * Checks the key-by-key view of a profile. ProfileEntries lists every stored setting as a key, a
 * text value and layout flags, in file order. SetProfileKey changes one key using the same bounds
 * and parsing as the file reader. ProfileNumberBounds exposes those bounds. Each test starts from
 * Defaults() and compares whole entry lists, or the formatted text, before and after a call, to
 * show that a change touches only its own key and that a refused change touches nothing.
 */
#include "settings/profile_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings_text.h"
#include "settings/profiles.h"

namespace {

// ResetSettings leaves the lists empty; reading its own formatted text back lets the reader refill
// the built-in lists, so the record matches a freshly loaded profile, such as the several
// l_BanList patterns checked below. programDir is set first because the reset copies it into
// s_Directory, the first entry's value.
Settings Defaults() {
  Settings settings;
  settings.programDir = "/home/u/";
  settings.ResetSettings();
  ReadProfileText(settings, SettingsText(FormatProfileText(settings).text()));
  return settings;
}

// Linear search by exact, case-sensitive key. The pointer aims into entries and is valid only
// while that vector lives; nullptr means the key is absent.
const ProfileEntry* Find(const std::vector<ProfileEntry>& entries, const std::string& key) {
  for (const ProfileEntry& entry : entries) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

TEST(ProfileKeysTest, EntriesFollowTheFileOrderAndGroups) {
  const Settings settings = Defaults();
  const std::vector<ProfileEntry> entries = ProfileEntries(settings);
  // A lower bound rather than an exact count, so the order checks below do not depend on how many
  // keys exist.
  ASSERT_GE(entries.size(), 75u);
  EXPECT_EQ(entries.front().key, "s_Directory");
  EXPECT_EQ(entries.front().value, "/home/u/");
  // The transfer settings form the newest group, after every older one.
  EXPECT_EQ(entries.back().key, "b_Compress");
  const ProfileEntry* certEntry = Find(entries, "b_NoCertCheck");
  ASSERT_NE(certEntry, nullptr);
  // groupStart marks the first key after a blank separator line in the saved layout; s_Directory
  // opens the file and follows no blank line.
  EXPECT_TRUE(certEntry->groupStart);
  EXPECT_FALSE(entries.front().groupStart);
  const ProfileEntry* exitEntry = Find(entries, "b_ExitWindows");
  ASSERT_NE(exitEntry, nullptr);
  EXPECT_TRUE(exitEntry->groupStart);
  EXPECT_FALSE(exitEntry->block);
  // block is set for keys saved as a key{ ... } run of lines, such as lists, and not for one-line
  // scalars like b_ExitWindows.
  const ProfileEntry* ban = Find(entries, "l_BanList");
  ASSERT_NE(ban, nullptr);
  EXPECT_TRUE(ban->block);
  EXPECT_NE(ban->value.find("\r\n"), std::string::npos);  // several default patterns

  // Every key appears once, so printing and setting agree on one entry.
  for (size_t i = 0; i < entries.size(); ++i) {
    for (size_t j = i + 1; j < entries.size(); ++j) EXPECT_NE(entries[i].key, entries[j].key);
  }
}

TEST(ProfileKeysTest, ValuesInsideTheBoundsAreTaken) {
  struct Row {
    const char* key;
    const char* value;
    const char* shown;  // the entry's value afterwards
  };
  // Values are shown after parsing: " 007 " becomes 7 and 4294967295 reads as -1 in the signed
  // field. Multi-line values are split on LF, each item is trimmed, empty items are dropped and
  // the rest are joined with CRLF.
  const Row rows[] = {
      {"n_Depth", "0", "0"},
      {"n_Depth", "100", "100"},
      {"n_Depth", " 007 ", "7"},
      {"n_WaitTime", "0", "0"},
      {"b_else_href", "1", "1"},
      {"n_x_pos", "-20", "-20"},
      {"nAutoStartTime", "4294967295", "-1"},
      {"s_UserAgent", "Test/1.0 (X11)", "Test/1.0 (X11)"},
      {"s_Directory", "/srv/mirror/", "/srv/mirror/"},
      {"l_BanList", "*.cgi\n *.zip \n\n*.exe", "*.cgi\r\n*.zip\r\n*.exe"},
      {"s_Tab_URL", "http://a.jp/\nhttp://b.jp/", "http://a.jp/\r\nhttp://b.jp/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + "=" + row.value);
    Settings settings = Defaults();
    ASSERT_EQ(SetProfileKey(settings, row.key, row.value), ProfileKeyChange::kChanged);
    const std::vector<ProfileEntry> entries = ProfileEntries(settings);
    EXPECT_EQ(Find(entries, row.key)->value, row.shown);
    // Nothing else moved.
    const std::vector<ProfileEntry> before = ProfileEntries(Defaults());
    // Comparing by index relies on ProfileEntries giving the same key order for every record.
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].key != row.key) {
        EXPECT_EQ(entries[i].value, before[i].value) << entries[i].key;
      }
    }
  }
}

// SetProfileKey writes into the typed fields, not only into the text view: a list value is split
// on LF into StringList items, and the password stays unscrambled in memory.
TEST(ProfileKeysTest, TheChangeReachesTheSettingsFields) {
  Settings settings = Defaults();
  ASSERT_EQ(SetProfileKey(settings, "n_Depth", "42"), ProfileKeyChange::kChanged);
  ASSERT_EQ(SetProfileKey(settings, "b_UARandom", "1"), ProfileKeyChange::kChanged);
  ASSERT_EQ(SetProfileKey(settings, "s_AuthPass", "!secret"), ProfileKeyChange::kChanged);
  ASSERT_EQ(SetProfileKey(settings, "l_AcceptList", "a.jp\nb.jp"), ProfileKeyChange::kChanged);
  EXPECT_EQ(settings.n_Depth, 42);
  EXPECT_EQ(settings.b_UARandom, 1);
  EXPECT_EQ(settings.s_AuthPass, "!secret");  // plain in memory
  EXPECT_EQ(settings.l_AcceptList, (StringList{"a.jp", "b.jp"}));
}

TEST(ProfileKeysTest, UnknownKeysAndBadValuesChangeNothing) {
  struct Row {
    const char* key;
    const char* value;
    ProfileKeyChange expected;
  };
  // Refused inputs include the following: keys matched case-sensitively; numbers outside their
  // bounds, with trailing characters, empty, or too large to parse; and 4294967296, one past the
  // largest 32-bit unsigned value. A CRLF that would start a new line in the file is also refused.
  const Row rows[] = {
      {"n_depth", "3", ProfileKeyChange::kUnknownKey},  // keys are case-sensitive
      {"bogus", "1", ProfileKeyChange::kUnknownKey},
      {"", "1", ProfileKeyChange::kUnknownKey},
      {"n_Depth", "101", ProfileKeyChange::kBadValue},
      {"n_Depth", "-1", ProfileKeyChange::kBadValue},
      {"n_Depth", "3x", ProfileKeyChange::kBadValue},
      {"n_Depth", "", ProfileKeyChange::kBadValue},
      {"n_Depth", "99999999999999999999", ProfileKeyChange::kBadValue},
      {"b_else_src", "2", ProfileKeyChange::kBadValue},
      {"n_RewriteHTML", "3", ProfileKeyChange::kBadValue},
      {"nAutoStartTime", "4294967296", ProfileKeyChange::kBadValue},
      {"s_UserAgent", "", ProfileKeyChange::kBadValue},  // an empty one reads as the default
      {"s_UserAgent", "a\r\nn_Depth=5", ProfileKeyChange::kBadValue},
      // A value that the file would read as another key's value.
      {"s_Referer", "x b_else_src=0", ProfileKeyChange::kBadValue},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + "=" + row.value);
    Settings settings = Defaults();
    // Comparing the whole formatted text shows that no field moved, not only the named one.
    const std::string before = FormatProfileText(settings).text();
    EXPECT_EQ(SetProfileKey(settings, row.key, row.value), row.expected);
    EXPECT_EQ(FormatProfileText(settings).text(), before);
  }
}

// ProfileNumberBounds returns true only for keys the reader parses as numbers, filling min and max
// with the inclusive range. n_Depth's 0 to 100 matches the refusals of -1 and 101 by
// SetProfileKey.
TEST(ProfileKeysTest, NumberBoundsComeFromTheFileReader) {
  long long min = 0;
  long long max = 0;
  ASSERT_TRUE(ProfileNumberBounds("n_Depth", min, max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 100);
  ASSERT_TRUE(ProfileNumberBounds("b_log_save_dir", min, max));
  EXPECT_EQ(max, 1);
  EXPECT_FALSE(ProfileNumberBounds("s_UserAgent", min, max));
  EXPECT_FALSE(ProfileNumberBounds("b_Cookie_Data", min, max));  // a string despite its name
}

}  // namespace
