/*
 * Runs the settings tool end to end through RunCliTool against profiles saved in a temporary home
 * directory, capturing stdout and stderr in temporary files. The fixture writes two profiles with
 * SaveMasterFile. The tests check that every profile key is printed in file order under a "# "
 * meaning line, and that a profile can be chosen by title or file name. They also check that the
 * password is masked, that --set changes are shown but not written, and that usage errors name the
 * bad profile or key.
 */
#include "app/cli_settings_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/cli_setting_meanings.h"
#include "app/cli_tools.h"
#include "platform/charset.h"
#include "platform/fs.h"
#include "settings/profile_keys.h"
#include "settings/profiles.h"
#include "support/temp_dir.h"

namespace {

using Args = std::vector<std::string>;

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Rewinds first because writing left the position at the end; the file is closed here, so each
// FILE can be drained only once.
std::string Drain(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// As main runs it: global options may stand before the tool's name.
CliRun RunCli(const Args& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CliRun run;
  run.status = RunCliTool(GlobalOptionsAfterTool(args, IsCliToolCommand), out, err);
  run.out = Drain(out);
  run.err = Drain(err);
  return run;
}

// Profile titles in l_ini_list are stored in CP932, while the command line and the printed output
// use UTF-8.
std::string Sjis(const std::string& utf8) {
  return platform::ConvertEncodingLenient(utf8, platform::Encoding::Utf8,
                                          platform::Encoding::Cp932);
}

// Two profiles: "default" (selected, depth 10) and "仕事" in work.ini (depth 5,
// a password, an accept list).
class CliSettingsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings;
    settings.programDir = home() + "/";
    settings.ResetSettings();
    // Each entry is "file/title"; selecting index 1 makes the first save go to work.ini.
    settings.l_ini_list = {"default.ini/default", "work.ini/" + Sjis("仕事")};
    settings.n_select_ini = 1;
    settings.n_Depth = 5;
    settings.s_AuthPass = "hidden-pass";
    settings.l_AcceptList = {"a.jp", "b.jp"};
    SaveMasterFile(settings);  // writes work.ini
    settings.n_select_ini = 0;
    settings.n_Depth = 10;
    settings.s_AuthPass.clear();
    settings.l_AcceptList.clear();
    SaveMasterFile(settings);  // writes default.ini, selects it
    // Keeps the bytes of work.ini so later tests can show the file was left untouched.
    ASSERT_TRUE(platform::fs::ReadWholeFile(home() + "/work.ini", m_workFile));
  }

  const std::string& home() const { return m_home.path(); }
  std::string WorkFile() const {
    std::string bytes;
    platform::fs::ReadWholeFile(home() + "/work.ini", bytes);
    return bytes;
  }

 private:
  TempDir m_home;

 protected:
  std::string m_workFile;
};

TEST_F(CliSettingsCommandTest, PrintsEveryKeyInFileOrderWithItsMeaning) {
  const CliRun run = RunCli({"settings", "--home", home()});
  ASSERT_EQ(run.status, 0) << run.err;

  Settings settings;
  settings.programDir = home() + "/";
  settings.ResetSettings();
  LoadMasterFile(settings);
  size_t at = 0;
  for (const ProfileEntry& entry : ProfileEntries(settings)) {
    SCOPED_TRACE(entry.key);
    // A key starts a line and is followed by "=" for a single value, or by "{" and a newline for a
    // list block.
    const std::string line = "\n" + entry.key + (entry.block ? "{\n" : "=");
    const size_t found = run.out.find(line, at);
    ASSERT_NE(found, std::string::npos);
    // Searching on from just past each match requires the keys to appear in the order
    // ProfileEntries gives.
    at = found + 1;
    // The line before the key is its meaning.
    const size_t lineStart = run.out.rfind("\n# ", found - 1);
    ASSERT_NE(lineStart, std::string::npos);
    EXPECT_EQ(run.out.find('\n', lineStart + 1), found);
    // More than 4 bytes from the "\n# " to the key's newline means the meaning line holds at least
    // two bytes of text.
    EXPECT_GT(found - lineStart, 4u);
  }
  EXPECT_NE(run.out.find("\nn_Depth=10\n"), std::string::npos);
  EXPECT_NE(run.out.find("default (default.ini)"), std::string::npos);
}

TEST_F(CliSettingsCommandTest, EveryKeyOfTheProfileHasAMeaning) {
  Settings settings;
  settings.ResetSettings();
  for (const ProfileEntry& entry : ProfileEntries(settings)) {
    // A key without a meaning would be printed without its "# " line, which the previous test
    // rejects.
    EXPECT_NE(SettingMeaning(entry.key), nullptr) << entry.key;
  }
}

TEST_F(CliSettingsCommandTest, ProfileByTitleOrFileNameAndGlobalOptionsFirst) {
  // The same profile is reached by its UTF-8 title or by its file name, with --home and --profile
  // before or after the tool name.
  for (const Args& args : {Args{"settings", "--home", home(), "--profile", "仕事"},
                           Args{"settings", "--profile", "work.ini", "--home", home()},
                           Args{"--home", home(), "--profile", "仕事", "settings"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nn_Depth=5\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nl_AcceptList{\na.jp\nb.jp\n}\n"), std::string::npos);
    EXPECT_NE(run.out.find("仕事 (work.ini)"), std::string::npos);  // printed as UTF-8
    // The password is never printed, in either form.
    EXPECT_EQ(run.out.find("hidden-pass"), std::string::npos);
    EXPECT_EQ(run.out.find("iheedo,q`rr"), std::string::npos);
    EXPECT_NE(run.out.find("\ns_AuthPass=********\n"), std::string::npos);
  }
}

TEST_F(CliSettingsCommandTest, SetShowsTheChangeAndWritesNothing) {
  // A list value is given as one --set argument with "\n" between its items.
  const CliRun run =
      RunCli({"settings", "--home", home(), "--profile", "work.ini", "--set", "n_Depth=7", "--set",
              "l_BanList=*.zip\n*.exe", "--set", "s_UserAgent=ユーザー/1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\nn_Depth=7\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nl_BanList{\n*.zip\n*.exe\n}\n"), std::string::npos);
  EXPECT_NE(run.out.find("\ns_UserAgent=ユーザー/1\n"), std::string::npos);
  EXPECT_EQ(WorkFile(), m_workFile);
}

TEST_F(CliSettingsCommandTest, UsageErrorsNameTheProfileOrKey) {
  struct Row {
    Args args;
    const char* named;
  };
  // The rows are an unknown profile, an unknown key, a number out of range, a non-boolean for a b_
  // key, a URL the settings tool does not take, and an unknown option.
  const Row rows[] = {
      {{"settings", "--home", home(), "--profile", "nosuch"}, "nosuch"},
      {{"settings", "--home", home(), "--set", "bogus_key=1"}, "bogus_key"},
      {{"settings", "--home", home(), "--set", "n_Depth=101"}, "n_Depth"},
      {{"settings", "--home", home(), "--set", "b_UARandom=yes"}, "b_UARandom"},
      {{"settings", "--home", home(), "http://a.jp/"}, "settings"},
      {{"settings", "--home", home(), "--bogus"}, "--bogus"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.args));
    const CliRun run = RunCli(row.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find(row.named), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  const CliRun range = RunCli({"settings", "--home", home(), "--set", "n_Depth=101"});
  // The range error states the upper bound of n_Depth, 100.
  EXPECT_NE(range.err.find("100"), std::string::npos) << range.err;
  // The profile list is offered with an unknown profile.
  const CliRun profile = RunCli({"settings", "--home", home(), "--profile", "nosuch"});
  EXPECT_NE(profile.err.find("work.ini"), std::string::npos) << profile.err;
  EXPECT_EQ(WorkFile(), m_workFile);
}

}  // namespace
