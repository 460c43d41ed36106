/*
 * Runs the profile file layer against a temporary program directory. LoadMasterFile reads the
 * master file vodaduz.eza, whose l_ini_list names profile files with titles and whose n_select_ini
 * picks one, and then loads that profile. LoadProfile and SaveProfile read and write single
 * profiles through ReadProfileText and FormatProfileText. Each case writes raw file text, calls
 * Reset() before loading, and checks the fields or the exact bytes written back.
 */
#include "settings/profiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/defaults_texts.h"
#include "settings/sample_settings.h"
#include "settings/temp_dir.h"

namespace {

// Appends CRLF after every line including the last, so an empty string in the list yields a blank
// separator line.
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Parses the built-in defaults text with the same list reader used for profiles, giving the list a
// profile falls back to for key.
StringList DefaultList(std::string_view key) {
  StringList list;
  SettingsText(std::string(ProfileDefaultsText())).GetList(key, list);
  return list;
}

class ProfilesTest : public TempDirTest {
 protected:
  // programDir must be set before ResetSettings because the reset copies it into s_Directory;
  // files written through WriteFile are found by the loaders in this same directory.
  void SetUp() override {
    TempDirTest::SetUp();
    settings.programDir = path();
    settings.ResetSettings();
  }

  // What the window does before every profile load.
  void Reset() { settings.ResetSettings(); }

  Settings settings;
};

// With no master file, loading yields one profile entry and selects it. It also takes the save
// directory from the program directory, keeps the 20 built-in user agents and writes no file.
// SaveMasterFile then writes the master with only the list and the selection, and writes
// default.ini with the full profile text.
TEST_F(ProfilesTest, FirstStartUsesOneDefaultProfileAndWritesBothFilesAtClose) {
  LoadMasterFile(settings);

  EXPECT_EQ(settings.l_ini_list, StringList{"default.ini/default"});
  EXPECT_EQ(settings.n_select_ini, 0);
  EXPECT_EQ(settings.s_Directory, path());
  EXPECT_EQ(settings.s_Tab_URL, "http://");
  EXPECT_EQ(settings.l_UserAgentList.size(), 20u);
  EXPECT_FALSE(Exists("vodaduz.eza"));  // reading writes nothing
  EXPECT_FALSE(Exists("default.ini"));

  SaveMasterFile(settings);

  EXPECT_EQ(ReadFile("vodaduz.eza"),
            "l_ini_list{\r\ndefault.ini/default\r\n}\r\nn_select_ini=0\r\n");
  EXPECT_EQ(ReadFile("default.ini"), FormatProfileText(settings).text());
}

// A master written like a profile, with s_Directory and n_Depth, is copied verbatim over
// default.ini, replacing the n_Depth=9 there. Its own l_ini_list entry gives way to the single
// default entry, and its values are the ones loaded.
TEST_F(ProfilesTest, OldOneFileMasterBecomesTheDefaultProfile) {
  const std::string old =
      "s_Directory=/old/mirror/\r\nn_Depth=5\r\nl_ini_list{\r\nx.ini/X\r\n}\r\n";
  WriteFile("vodaduz.eza", old);
  WriteFile("default.ini", "n_Depth=9\r\n");

  LoadMasterFile(settings);

  EXPECT_EQ(ReadFile("default.ini"), old);
  EXPECT_EQ(settings.l_ini_list, StringList{"default.ini/default"});
  EXPECT_EQ(settings.n_select_ini, 0);
  EXPECT_EQ(settings.s_Directory, "/old/mirror/");
  EXPECT_EQ(settings.n_Depth, 5);
}

// n_select_ini is taken only from 0 to the list size minus one, so 2 with two entries, -1 and a
// missing key all give 0. The depth check, selection plus one, shows that the selected profile was
// the one loaded (a.ini holds 1, b.ini holds 2).
TEST_F(ProfilesTest, MasterSelectsAProfileInsideTheList) {
  struct Row {
    const char* name;
    std::string select;
    int expected;
  };
  const std::vector<Row> rows = {
      {"second", "1", 1},
      {"equal to the count", "2", 0},
      {"negative", "-1", 0},
      {"missing", "", 0},
  };
  WriteFile("a.ini", "n_Depth=1\r\n");
  WriteFile("b.ini", "n_Depth=2\r\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string master = "l_ini_list{\r\na.ini/A\r\nb.ini/B\r\n}\r\n";
    if (!row.select.empty()) master += "n_select_ini=" + row.select + "\r\n";
    WriteFile("vodaduz.eza", master);
    // Clears the previous row's values so each load starts from reset defaults.
    Reset();
    LoadMasterFile(settings);
    EXPECT_EQ(settings.l_ini_list, (StringList{"a.ini/A", "b.ini/B"}));
    EXPECT_EQ(settings.n_select_ini, row.expected);
    EXPECT_EQ(settings.n_Depth, row.expected + 1);
  }
}

// An empty list has no entry to select, so the single default entry replaces it and the selection
// 3 drops to 0.
TEST_F(ProfilesTest, MasterWithAnEmptyListFallsBackToTheDefaultProfile) {
  WriteFile("vodaduz.eza", "l_ini_list{\r\n}\r\nn_select_ini=3\r\n");
  LoadMasterFile(settings);
  EXPECT_EQ(settings.l_ini_list, StringList{"default.ini/default"});
  EXPECT_EQ(settings.n_select_ini, 0);
}

// Entries split at the first slash only, so the title keeps any later slashes. Without a slash
// both parts are empty, a leading slash gives an empty file name, and indices outside the list
// give empty strings.
TEST_F(ProfilesTest, ProfileFileAndTitleSplitAtTheFirstSlash) {
  settings.l_ini_list = {"a.ini/Title/with/slashes", "noslash", "/empty-file"};
  EXPECT_EQ(ProfileFile(settings, 0), "a.ini");
  EXPECT_EQ(ProfileTitle(settings, 0), "Title/with/slashes");
  EXPECT_EQ(ProfileFile(settings, 1), "");
  EXPECT_EQ(ProfileTitle(settings, 1), "");
  EXPECT_EQ(ProfileFile(settings, 2), "");
  EXPECT_EQ(ProfileTitle(settings, 2), "empty-file");
  EXPECT_EQ(ProfileFile(settings, 3), "");
  EXPECT_EQ(ProfileFile(settings, -1), "");
}

TEST_F(ProfilesTest, NumbersAreTakenOnlyInsideTheirBounds) {
  struct Row {
    std::string line;
    std::function<int(const Settings&)> field;
    int expected;
  };
  // A number outside its bounds leaves the reset default, for example n_Depth 10, n_y_size 360,
  // n_Wait_CGI 800, n_RegetSecond 50 and b_Compress 1. Text that is not a number reads as 0, while
  // an empty value keeps the default. n_x_pos accepts -9999; -10000 keeps the centred value (1024
  // - 530) / 2 = 247. The last row writes no key line, so b_Compress keeps its default.
  const std::vector<Row> rows = {
      {"n_Depth=101", [](const Settings& s) { return s.n_Depth; }, 10},
      {"n_Depth=100", [](const Settings& s) { return s.n_Depth; }, 100},
      {"n_Depth=-1", [](const Settings& s) { return s.n_Depth; }, 10},
      {"n_Depth=abc", [](const Settings& s) { return s.n_Depth; }, 0},
      {"n_Depth=", [](const Settings& s) { return s.n_Depth; }, 10},
      {"n_x_pos=-10000", [](const Settings& s) { return s.n_x_pos; }, (1024 - 530) / 2},
      {"n_x_pos=-9999", [](const Settings& s) { return s.n_x_pos; }, -9999},
      {"n_y_size=10000", [](const Settings& s) { return s.n_y_size; }, 360},
      {"b_else_src=2", [](const Settings& s) { return s.b_else_src; }, 1},
      {"b_else_src=0", [](const Settings& s) { return s.b_else_src; }, 0},
      {"n_RewriteHTML=3", [](const Settings& s) { return s.n_RewriteHTML; }, 0},
      {"n_RewriteHTML=2", [](const Settings& s) { return s.n_RewriteHTML; }, 2},
      {"n_Wait_CGI=10001", [](const Settings& s) { return s.n_Wait_CGI; }, 800},
      {"n_UpperSize=999999999", [](const Settings& s) { return s.n_UpperSize; }, 999999999},
      {"n_UpperSize=1000000000", [](const Settings& s) { return s.n_UpperSize; }, 10000000},
      {"n_RegetSecond=301", [](const Settings& s) { return s.n_RegetSecond; }, 50},
      {"n_Referer=2", [](const Settings& s) { return s.n_Referer; }, 2},
      {"nAutoStartTime=-5", [](const Settings& s) { return s.nAutoStartTime; }, -5},
      {"nAutoStartTime=4294967295", [](const Settings& s) { return s.nAutoStartTime; }, -1},
      {"nAutoStartTime=33620000", [](const Settings& s) { return s.nAutoStartTime; }, 33620000},
      {"b_Maxmized=1", [](const Settings& s) { return s.b_Maxmized; }, 1},
      {"b_NoCertCheck=1", [](const Settings& s) { return s.b_NoCertCheck; }, 1},
      {"b_NoCertCheck=2", [](const Settings& s) { return s.b_NoCertCheck; }, 0},
      {"b_Compress=0", [](const Settings& s) { return s.b_Compress; }, 0},
      {"b_Compress=5", [](const Settings& s) { return s.b_Compress; }, 1},
      {"a file without the new keys", [](const Settings& s) { return s.b_Compress; }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    WriteFile("p.ini", row.line + "\r\n");
    Reset();
    LoadProfile(settings, "p.ini");
    EXPECT_EQ(row.field(settings), row.expected);
  }
}

TEST_F(ProfilesTest, LogNamesThatAreNotPlainNamesAreRefused) {
  struct Row {
    const char* name;
    std::string text;
    std::string log;
    std::string errorLog;
  };
  // Each name is checked on its own and must be a plain file name. A drive colon, any slash, or
  // the names . and .. fall back to Log.html or Error.log.txt, and so does an empty value. Two
  // dots inside a longer name are accepted.
  const std::vector<Row> rows = {
      {"both plain", "s_LogName=h.html\r\ns_ErrorLogName=e.txt\r\n", "h.html", "e.txt"},
      {"drive letter", "s_LogName=C:\\log.html\r\ns_ErrorLogName=e.txt\r\n", "Log.html", "e.txt"},
      {"error log with colon", "s_ErrorLogName=a:b\r\n", "Log.html", "Error.log.txt"},
      {"only the history log", "s_LogName=h.html\r\n", "h.html", "Error.log.txt"},
      {"empty", "s_LogName=\r\n", "Log.html", "Error.log.txt"},
      {"climbs out", "s_LogName=../../../outside.html\r\ns_ErrorLogName=../e.txt\r\n", "Log.html",
       "Error.log.txt"},
      {"absolute", "s_LogName=/tmp/h.html\r\ns_ErrorLogName=sub/e.txt\r\n", "Log.html",
       "Error.log.txt"},
      {"dot names", "s_LogName=..\r\ns_ErrorLogName=.\r\n", "Log.html", "Error.log.txt"},
      {"dots inside a name", "s_LogName=my..log.html\r\n", "my..log.html", "Error.log.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile("p.ini", row.text);
    Reset();
    LoadProfile(settings, "p.ini");
    EXPECT_EQ(settings.s_LogName, row.log);
    EXPECT_EQ(settings.s_ErrorLogName, row.errorLog);
  }
}

TEST_F(ProfilesTest, LegacyLogPlaceKeyChoosesOnePlace) {
  struct Row {
    const char* name;
    std::string text;
    int exeDir;
    int saveDir;
  };
  // n_LogSaveDir set to 0 or 1 sets both new flags, 0 choosing only the program directory and 1
  // only the save directory, and it overrides b_log_exe_dir and b_log_save_dir from the same file.
  // A value of 2 is ignored, so both defaults of 1 stay; without the key, the new flags are read
  // as written.
  const std::vector<Row> rows = {
      {"0: program directory", "n_LogSaveDir=0\r\n", 1, 0},
      {"1: save directory", "n_LogSaveDir=1\r\n", 0, 1},
      {"out of range", "n_LogSaveDir=2\r\n", 1, 1},
      {"absent keeps the new keys", "b_log_exe_dir=0\r\n", 0, 1},
      {"overrides the new keys", "b_log_exe_dir=0\r\nb_log_save_dir=0\r\nn_LogSaveDir=1\r\n", 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile("p.ini", row.text);
    Reset();
    LoadProfile(settings, "p.ini");
    EXPECT_EQ(settings.b_log_exe_dir, row.exeDir);
    EXPECT_EQ(settings.b_log_save_dir, row.saveDir);
  }
  // The legacy key is read but never written back; saving stores only the two flags.
  EXPECT_EQ(FormatProfileText(settings).text().find("n_LogSaveDir"), std::string::npos);
}

// An empty s_Directory after loading is replaced by programDir, so the record ends up with a save
// directory.
TEST_F(ProfilesTest, EmptySaveDirectoryBecomesTheProgramDirectory) {
  WriteFile("p.ini", "s_Directory=\r\n");
  settings.s_Directory.clear();
  LoadProfile(settings, "p.ini");
  EXPECT_EQ(settings.s_Directory, path());
}

// Scalar keys are found only on CRLF-terminated lines, so with LF-only endings n_Depth and
// s_UserAgent keep their defaults. List blocks are still split on LF.
TEST_F(ProfilesTest, LfOnlyFileReadsListsButNoScalars) {
  WriteFile("p.ini", "n_Depth=5\ns_UserAgent=Agent\nl_BanList{\n*.zip\n*.exe\n}\n");
  LoadProfile(settings, "p.ini");
  EXPECT_EQ(settings.n_Depth, 10);
  EXPECT_EQ(settings.s_UserAgent, "Mozilla/4.7 [ja] (Win98; I)");
  EXPECT_EQ(settings.l_BanList, (StringList{"*.zip", "*.exe"}));
}

// s_Tab_URL is saved as a block before n_Depth, and the reader takes the first n_Depth= line it
// meets, which is the one inside the URL text. So 7 wins over the saved 3, while the URL text
// itself comes back intact. SetProfileKey refuses values of this shape.
TEST_F(ProfilesTest, AKeyInsideTheUrlTextIsFoundFirst) {
  settings.s_Tab_URL = "http://a.example/\r\nn_Depth=7";
  settings.n_Depth = 3;
  ASSERT_TRUE(SaveProfile(settings, "p.ini"));
  Reset();
  LoadProfile(settings, "p.ini");
  EXPECT_EQ(settings.s_Tab_URL, "http://a.example/\r\nn_Depth=7");
  EXPECT_EQ(settings.n_Depth, 7);
}

TEST_F(ProfilesTest, UrlTextDefaultsWhenMissingOrEmpty) {
  for (const std::string text : {"", "s_Tab_URL{\r\n\r\n}\r\n"}) {
    SCOPED_TRACE(text);
    WriteFile("p.ini", text);
    settings.s_Tab_URL = "leftover";
    LoadProfile(settings, "p.ini");
    EXPECT_EQ(settings.s_Tab_URL, "http://");
  }
}

// The password is scrambled on saving, so the file holds no plain abc, and loading reverses the
// scrambling. The rows cover spaces at both ends, non-ASCII bytes and the empty string.
TEST_F(ProfilesTest, PasswordIsScrambledOnDiskAndRoundTrips) {
  settings.s_AuthPass = "abc";
  ASSERT_TRUE(SaveProfile(settings, "p.ini"));
  EXPECT_NE(ReadFile("p.ini").find("\r\ns_AuthPass=`cb\r\n"), std::string::npos);

  for (const std::string password : {"abc", "!both ends!", "\x83\x70\x83\x58", ""}) {
    SCOPED_TRACE(password);
    settings.s_AuthPass = password;
    ASSERT_TRUE(SaveProfile(settings, "p.ini"));
    Reset();
    LoadProfile(settings, "p.ini");
    EXPECT_EQ(settings.s_AuthPass, password);
  }
}

// Lists are treated differently when empty or absent. l_BanList gets the four built-in patterns
// and l_CM_Del its 19 built-in lines. An empty l_AcceptList stays empty, and a non-empty
// l_UserAgentList is kept as written along with its s_UserAgent.
TEST_F(ProfilesTest, EmptyListsAreRefilledFromTheBuiltInText) {
  WriteFile("p.ini",
            "l_UserAgentList{\r\nMine/1.0\r\n}\r\nl_AcceptList{\r\n}\r\nl_BanList{\r\n}\r\n"
            "s_UserAgent=Mine/1.0\r\n");
  LoadProfile(settings, "p.ini");
  EXPECT_EQ(settings.l_UserAgentList, StringList{"Mine/1.0"});
  EXPECT_EQ(settings.s_UserAgent, "Mine/1.0");
  EXPECT_TRUE(settings.l_AcceptList.empty());
  EXPECT_EQ(settings.l_BanList, (StringList{"*.cgi", "*.asp", "*.pl", "*.php"}));
  EXPECT_EQ(settings.l_CM_Del, DefaultList("l_CM_Del"));
  EXPECT_EQ(settings.l_CM_Del.size(), 19u);
}

// A profile file that does not exist behaves like an empty one: lists come from the built-in text
// and numbers stay at their reset values.
TEST_F(ProfilesTest, MissingProfileGivesTheBuiltInDefaults) {
  LoadProfile(settings, "missing.ini");
  EXPECT_EQ(settings.l_UserAgentList, DefaultList("l_UserAgentList"));
  EXPECT_EQ(settings.l_BanList.size(), 4u);
  EXPECT_EQ(settings.n_Depth, 10);
}

// Names that are empty, are dot names or contain a slash are refused. SaveProfile returns false,
// and LoadProfile leaves the record as for a missing file, with the four built-in l_BanList
// patterns.
TEST_F(ProfilesTest, NamesOutsideTheProgramDirectoryAreNeverUsed) {
  for (const char* name : {"", ".", "..", "sub/x.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsProfileFileName(name));
    EXPECT_FALSE(SaveProfile(settings, name));
    LoadProfile(settings, name);
    EXPECT_EQ(settings.l_BanList.size(), 4u);
  }
  EXPECT_TRUE(IsProfileFileName("default.ini"));
}

// Every group is moved off its defaults, so a field missed by either the writer or the reader
// changes the compared text. programDir is set back to the temp directory because
// ChangeOtherGroups points it elsewhere and the file must be saved here.
TEST_F(ProfilesTest, EveryStoredFieldRoundTrips) {
  ChangeCrawlOptions(settings);
  ChangeOtherGroups(settings);
  settings.programDir = path();
  settings.s_Tab_URL = "http://a.example/\r\nhttp://b.example/";
  const std::string saved = FormatProfileText(settings).text();
  ASSERT_TRUE(SaveProfile(settings, "p.ini"));

  Settings loaded;
  loaded.programDir = path();
  loaded.ResetSettings();
  LoadProfile(loaded, "p.ini");
  EXPECT_EQ(FormatProfileText(loaded).text(), saved);
}

// Blank lines mark group starts, matching the groupStart flags of ProfileEntries. The lists are
// empty because ResetSettings clears them and saving writes the record as it is. n_x_pos=247 is
// (1024 - 530) / 2 from the reset's centring, and b_Cookie_Data is saved as text.
TEST_F(ProfilesTest, DefaultsAreSavedInTheExactLayout) {
  ASSERT_TRUE(SaveProfile(settings, "p.ini"));
  const std::string expected = CrLfLines({
      "s_Directory=" + path(),
      "l_PastSaveDir{",
      "}",
      "s_Tab_URL{",
      "http://",
      "}",
      "b_CM_Delete=1",
      "b_errorlog=1",
      "b_htmllog=1",
      "n_RewriteHTML=0",
      "b_FileSizeDown=0",
      "b_ReplaceURL=0",
      "l_ReplaceURL{",
      "}",
      "n_DownDepth=1",
      "n_Depth=10",
      "n_RetryCnt=3",
      "b_UpdateFile=0",
      "b_blog_calendar=1",
      "b_DisableReadMeta=0",
      "b_DontConvPercent=0",
      "b_GetRedirect=1",
      "",
      "b_ExitWindows=0",
      "",
      "n_WaitTime=400",
      "n_Wait_HTML=600",
      "n_Wait_CGI=800",
      "",
      "l_UserAgentList{",
      "}",
      "s_UserAgent=Mozilla/4.7 [ja] (Win98; I)",
      "b_UARandom=0",
      "",
      "s_Referer=",
      "n_Referer=1",
      "s_Accept=image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, image/png, */*",
      "s_AccLanguage=ja, en",
      "",
      "b_AcceptURL=0",
      "b_IgnoreURL=1",
      "l_AcceptList{",
      "}",
      "l_BanList{",
      "}",
      "b_ShowIgnore=1",
      "b_OnlyAccept=0",
      "",
      "s_DefaultPage=index.html",
      "",
      "l_CM_Del{",
      "}",
      "",
      "b_useproxy=0",
      "s_proxyname=",
      "",
      "b_UpperSize=1",
      "b_BottomSize=0",
      "n_UpperSize=10000000",
      "n_BottomSize=0",
      "",
      "b_else_src=1",
      "b_else_href=0",
      "b_query_src=0",
      "b_query_href=0",
      "b_updir_src=1",
      "b_updir_href=0",
      "",
      "b_AutoReget=1",
      "n_RegetSecond=50",
      "",
      "b_SoundWave=0",
      "s_WaveFile=",
      "",
      "b_AutoTimer=0",
      "nAutoStartTime=16777216",
      "",
      "s_LogName=Log.html",
      "s_ErrorLogName=Error.log.txt",
      "s_last_htmllog=",
      "b_log_exe_dir=1",
      "b_log_save_dir=1",
      "",
      "b_Auth=0",
      "s_AuthName=",
      "s_AuthUser=",
      "s_AuthPass=",
      "",
      "b_SavedFrom=0",
      "",
      "s_HPTitle=",
      "n_HPTitleType=0",
      "b_MakeTitleDir=1",
      "",
      "b_SendCookie=0",
      "s_Cookie_URL=http://",
      "b_Cookie_Data=",
      "",
      "b_ShowMessage=0",
      "",
      "n_x_pos=247",
      "n_y_pos=204",
      "n_x_size=530",
      "n_y_size=360",
      "b_Maxmized=0",
      "",
      "b_NoCertCheck=0",
      "b_Compress=1",
      "",
  });
  EXPECT_EQ(ReadFile("p.ini"), expected);
}

// A list is written as the key with an opening brace, one CRLF line per item and a closing brace
// line. The next key follows directly, with no blank line.
TEST_F(ProfilesTest, ListsAreSavedAsBlocksOfLines) {
  settings.l_BanList = {"*.cgi", "*.zip"};
  const std::string text = FormatProfileText(settings).text();
  EXPECT_NE(text.find("\r\nl_BanList{\r\n*.cgi\r\n*.zip\r\n}\r\nb_ShowIgnore=1\r\n"),
            std::string::npos);
}

}  // namespace
