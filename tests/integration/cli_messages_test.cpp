// The language of daveriv-cli's own words, tried as users meet them: the
// real program run under a Japanese locale and under C, its standard output
// and standard error read back. Every line the command line writes of its
// own (usage texts, errors, tool results, crawl progress) comes in the
// locale's language, never the other one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "integration/test_server.h"
#include "platform/fs.h"
#include "settings/profiles.h"
#include "support/temp_dir.h"

namespace itest {
namespace {

struct Run {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs daveriv-cli with `args` and only the locale variable LANG=`lang` (no
// LC_ALL or LC_MESSAGES to override it) in a small environment.
Run RunCli(const std::vector<std::string>& args, const std::string& lang,
           const std::string& scratch) {
  const std::string outFile = scratch + "/stdout.txt";
  const std::string errFile = scratch + "/stderr.txt";
  std::vector<std::string> argv = {DAVERIV_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = {"LANG=" + lang, "PATH=/usr/bin:/bin", "HOME=" + scratch};
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> rawArgs;
    for (std::string& a : argv) rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);
    std::vector<char*> rawEnv;
    for (std::string& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    execve(rawArgs[0], rawArgs.data(), rawEnv.data());
    _exit(127);
  }
  Run run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  platform::fs::ReadWholeFile(outFile, run.out);
  platform::fs::ReadWholeFile(errFile, run.err);
  return run;
}

// A program directory whose profile saves into `home`/save without waits.
void WriteProfile(const std::string& home) {
  Settings settings;
  settings.programDir = home + "/";
  settings.ResetSettings();
  settings.l_ini_list = {"default.ini/default"};
  settings.s_Directory = home + "/save/";
  settings.b_MakeTitleDir = 0;
  settings.n_WaitTime = 0;
  settings.n_Wait_HTML = 0;
  settings.n_Wait_CGI = 0;
  settings.s_Tab_URL = "http://";
  SaveMasterFile(settings);
}

enum class Stream { kOut, kErr };

struct Row {
  const char* what;
  std::vector<std::string> args;
  int status;
  Stream stream;
  // Texts that must appear under each language; each must be missing under
  // the other, so a line left in one language shows.
  std::vector<std::string> english;
  std::vector<std::string> japanese;
  // Puts back what a run changes, so both languages meet the same files.
  std::function<void()> before = [] {};
};

void Check(const Row& row, const std::string& scratch) {
  SCOPED_TRACE(row.what);
  row.before();
  const Run c = RunCli(row.args, "C", scratch);
  row.before();
  const Run ja = RunCli(row.args, "ja_JP.UTF-8", scratch);
  EXPECT_EQ(c.status, row.status) << c.err;
  EXPECT_EQ(ja.status, row.status) << ja.err;
  const std::string& inC = row.stream == Stream::kOut ? c.out : c.err;
  const std::string& inJa = row.stream == Stream::kOut ? ja.out : ja.err;
  for (const std::string& text : row.english) {
    EXPECT_NE(inC.find(text), std::string::npos) << "C lacks \"" << text << "\" in:\n" << inC;
    EXPECT_EQ(inJa.find(text), std::string::npos) << "ja has \"" << text << "\" in:\n" << inJa;
  }
  for (const std::string& text : row.japanese) {
    EXPECT_NE(inJa.find(text), std::string::npos) << "ja lacks \"" << text << "\" in:\n" << inJa;
    EXPECT_EQ(inC.find(text), std::string::npos) << "C has \"" << text << "\" in:\n" << inC;
  }
}

TEST(CliMessagesTest, ToolsSpeakTheLocalesLanguage) {
  TempDir scratch;
  TempDir home;
  WriteProfile(home.path());
  TempDir site;
  const std::string missing = site.path() + "/none";
  ASSERT_TRUE(platform::fs::WriteWholeFile(site.path() + "/a.html", "<a href=\"b.html\">b</a>"));
  // A directory cannot be made below a plain file.
  const std::string notADir = site.path() + "/a.html/home";
  const std::string log = site.path() + "/Log.html";
  const auto writeLog = [&log] {
    ASSERT_TRUE(platform::fs::WriteWholeFile(log, "t : <a href=\"gone.html\">G</a> : u<br>\r\n"));
  };

  const Row rows[] = {
      {"index --help",
       {"index", "--help"},
       0,
       Stream::kOut,
       {"Usage: daveriv-cli index", "oldest\nfirst"},
       {"使い方: daveriv-cli index", "古い順"}},
      {"repair-log --help",
       {"repair-log", "--help"},
       0,
       Stream::kOut,
       {"Usage: daveriv-cli repair-log"},
       {"使い方: daveriv-cli repair-log"}},
      {"links --help",
       {"links", "--help"},
       0,
       Stream::kOut,
       {"Usage: daveriv-cli links"},
       {"使い方: daveriv-cli links"}},
      {"strip-ads --help",
       {"strip-ads", "--help"},
       0,
       Stream::kOut,
       {"Usage: daveriv-cli strip-ads", "program directory"},
       {"使い方: daveriv-cli strip-ads", "プログラムディレクトリ"}},
      {"settings --help",
       {"settings", "--help"},
       0,
       Stream::kOut,
       {"Usage: daveriv-cli settings"},
       {"使い方: daveriv-cli settings"}},
      {"missing operand, with the usage",
       {"index"},
       64,
       Stream::kErr,
       {"index needs a directory", "Usage: daveriv-cli index"},
       {"index にはディレクトリが必要です", "使い方: daveriv-cli index"}},
      {"unknown option",
       {"repair-log", "--bogus", missing},
       64,
       Stream::kErr,
       {"unknown option --bogus", "Usage:"},
       {"不明なオプション --bogus", "使い方:"}},
      {"option without its value",
       {"strip-ads", site.path(), "--profile"},
       64,
       Stream::kErr,
       {"option --profile needs a value"},
       {"オプション --profile には値が必要です"}},
      {"index of a missing directory",
       {"index", missing},
       66,
       Stream::kErr,
       {"directory not found"},
       {"ディレクトリがないか読めません"}},
      {"repair of a missing log",
       {"repair-log", missing},
       66,
       Stream::kErr,
       {"file not found"},
       {"ファイルがありません"}},
      {"links of a directory",
       {"links", site.path()},
       66,
       Stream::kErr,
       {"cannot read"},
       {"を読めません"}},
      {"repair result",
       {"repair-log", log},
       0,
       Stream::kOut,
       {"removed 1 line(s) of missing files"},
       {"ファイルがない行を 1 行"},
       writeLog},
      {"strip-ads result",
       {"strip-ads", "--home", home.path(), site.path()},
       0,
       Stream::kOut,
       {"0 file(s) changed"},
       {"0 個のファイルを変更しました"}},
      {"unknown profile",
       {"strip-ads", "--home", home.path(), "--profile", "nope", site.path()},
       64,
       Stream::kErr,
       {"no profile is called nope"},
       {"このプロファイルはありません: nope"}},
      {"tool with an unusable program directory",
       {"strip-ads", "--home", notADir, site.path()},
       65,
       Stream::kErr,
       {"Cannot use --home \"" + notADir + "\" as the program directory: Not a directory"},
       {"--home のディレクトリ「" + notADir +
        "」をプログラムディレクトリに使えません: ディレクトリではありません"}},
      {"settings with an unusable program directory",
       {"settings", "--home", notADir},
       65,
       Stream::kErr,
       {"Cannot use --home"},
       {"--home のディレクトリ「"}},
      {"crawl with an unusable program directory",
       {"--home", notADir, "http://127.0.0.1:9/"},
       65,
       Stream::kErr,
       {"Cannot use --home"},
       {"--home のディレクトリ「"}},
  };
  for (const Row& row : rows) Check(row, scratch.path());
}

TEST(CliMessagesTest, CrawlProgressSpeaksTheLocalesLanguage) {
  Watchdog watchdog;
  TempDir scratch;
  TempDir home;
  WriteProfile(home.path());
  TestServer server;
  server.server().Get("/ok.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><a href=\"gone.html\">g</a></body></html>", "text/html");
  });
  server.Start();

  // Standard error is a file, so progress comes one line per event: a saved
  // file, an error (its text as on the error tab, behind the command line's
  // own prefix), the closing summary. Each language starts on an empty
  // save directory.
  const Row row = {
      "crawl",
      {"--home", home.path(), server.Url("/ok.html")},
      0,
      Stream::kErr,
      {"saved: ", " bytes)", "\nerror: ", "\nDownload finished\n",
       "crawl finished: 1 fetched, 1 errors"},
      {"保存: ", " バイト)", "\nエラー: ", "\nダウンロード終了\n", "取得終了: 取得 1、エラー 1"},
      [&home] { std::filesystem::remove_all(home.path() + "/save"); }};
  Check(row, scratch.path());
}

}  // namespace
}  // namespace itest
