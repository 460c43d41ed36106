// daveriv-cli as a user runs it: a child process with its own program
// directory, stopped by SIGINT, its queue saved and resumed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "integration/test_server.h"
#include "platform/fs.h"
#include "settings/profiles.h"
#include "support/temp_dir.h"

namespace itest {
namespace {

// A running daveriv-cli; its standard error goes to a file.
class CliProcess {
 public:
  // Forks, and in the child points standard error at errFile (truncated on each run) and execs the
  // program with args after its path. If execv returns, the child leaves through _exit(127). The
  // parent then sees status 127, and the forked test process runs none of the parent's exit
  // handlers. The parent returns at once, and Wait must be called to reap the child.
  CliProcess(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<std::string> argv = {DAVERIV_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    m_pid = fork();
    if (m_pid == 0) {
      const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 2);
      std::vector<char*> raw;
      // execv takes non-const char pointers, so they come from the child's own argv copy. The
      // trailing null ends the list.
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      execv(raw[0], raw.data());
      _exit(127);
    }
  }
  void Signal(int sig) { kill(m_pid, sig); }
  // The exit status, or -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    // Blocks until the child ends. A child that did not exit normally, such as one killed by a
    // signal, gives -1.
    waitpid(m_pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
};

// A program directory whose profile saves into `home`/save without waits.
void WriteProfile(const std::string& home) {
  // Writes default.ini as the master file in home. Files are saved under home/save/, and waits are
  // zero so that crawls run quickly.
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

// Runs to completion with standard error in home/stderr.txt. Each run truncates that file, so a
// later read sees only the last run's messages.
int RunCli(const std::vector<std::string>& args, const std::string& home) {
  CliProcess process(args, home + "/stderr.txt");
  return process.Wait();
}

TEST(CliCrawlTest, ExitStatusesForUsageRefusalAndResults) {
  Watchdog watchdog;
  TempDir home;
  WriteProfile(home.path());
  TestServer server;
  server.server().Get("/ok.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>ok</body></html>", "text/html");
  });
  server.Start();

  // An unknown option is refused with 64 before any program directory is named.
  EXPECT_EQ(RunCli({"--bogus"}, home.path()), 64);
  // The profile's URL text is only "http://": nothing to start.
  EXPECT_EQ(RunCli({"--home", home.path()}, home.path()), 65);
  // A start URL the server answers with 404 ends the run with status 1, which is not a refusal.
  EXPECT_EQ(RunCli({"--home", home.path(), server.Url("/missing.html")}, home.path()), 1);
  EXPECT_EQ(RunCli({"--home", home.path(), server.Url("/ok.html")}, home.path()), 0);
  // Saved files land under the save directory in a folder named after the host, here 127.0.0.1.
  EXPECT_TRUE(platform::fs::IsRegularFile(home.path() + "/save/127.0.0.1/ok.html"));
  // The command line never writes settings files.
  std::string profile;
  ASSERT_TRUE(platform::fs::ReadWholeFile(home.path() + "/default.ini", profile));
  // default.ini still holds the profile's URL text with CRLF line ends, just as WriteProfile wrote
  // it.
  EXPECT_NE(profile.find("s_Tab_URL{\r\nhttp://\r\n}"), std::string::npos);
}

TEST(CliCrawlTest, SetAndProfileApplyToThisRunOnly) {
  Watchdog watchdog;
  TempDir home;
  WriteProfile(home.path());
  {
    // A second profile, "other", that saves into another directory.
    Settings settings;
    settings.programDir = home.path() + "/";
    settings.ResetSettings();
    // Loads the list that WriteProfile wrote before extending it, so default.ini stays first and
    // other.ini is added.
    LoadMasterFile(settings);
    settings.l_ini_list.push_back("other.ini/other");
    settings.s_Directory = home.path() + "/other-save/";
    ASSERT_TRUE(SaveProfile(settings, "other.ini"));
    SaveMasterFile(settings);  // the list; default.ini is rewritten unchanged
  }
  // Snapshot compared at the end, to show that neither --set nor --profile wrote back.
  std::string before;
  ASSERT_TRUE(platform::fs::ReadWholeFile(home.path() + "/default.ini", before));
  // The handler runs on server threads while the test thread reads agents, so both sides take this
  // lock.
  std::mutex lock;
  std::vector<std::string> agents;
  TestServer server;
  server.server().Get("/ok.html", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> guard(lock);
    agents.push_back(req.get_header_value("User-Agent"));
    res.set_content("<html><body>ok</body></html>", "text/html");
  });
  server.Start();

  // Both overrides apply to this run: the User-Agent header and the save directory come from
  // --set.
  EXPECT_EQ(RunCli({"--home", home.path(), "--set", "s_UserAgent=SetByTest/1.0", "--set",
                    "s_Directory=" + home.path() + "/set-save/", server.Url("/ok.html")},
                   home.path()),
            0);
  EXPECT_TRUE(platform::fs::IsRegularFile(home.path() + "/set-save/127.0.0.1/ok.html"));
  // The other profile's save directory is used, and the earlier --set values are gone because they
  // were never stored.
  EXPECT_EQ(
      RunCli({"--profile", "other", "--home", home.path(), server.Url("/ok.html")}, home.path()),
      0);
  EXPECT_TRUE(platform::fs::IsRegularFile(home.path() + "/other-save/127.0.0.1/ok.html"));
  {
    std::lock_guard<std::mutex> guard(lock);
    // One request per successful run; the refused runs below must add none.
    ASSERT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents[0], "SetByTest/1.0");
    EXPECT_NE(agents[1], "SetByTest/1.0");  // not written back
  }

  // Refused before anything is fetched, naming the key.
  EXPECT_EQ(
      RunCli({"--home", home.path(), "--set", "n_Depth=101", server.Url("/ok.html")}, home.path()),
      64);
  std::string err;
  ASSERT_TRUE(platform::fs::ReadWholeFile(home.path() + "/stderr.txt", err));
  EXPECT_NE(err.find("n_Depth"), std::string::npos) << err;
  // An unknown key is refused with the same status as an out-of-range value.
  EXPECT_EQ(RunCli({"--home", home.path(), "--set", "no_such_key=1", server.Url("/ok.html")},
                   home.path()),
            64);
  // So is a profile name that is not in the list.
  EXPECT_EQ(
      RunCli({"--home", home.path(), "--profile", "missing", server.Url("/ok.html")}, home.path()),
      64);
  {
    std::lock_guard<std::mutex> guard(lock);
    // Still two, so none of the three refused runs reached the server.
    EXPECT_EQ(agents.size(), 2u);
  }
  std::string after;
  ASSERT_TRUE(platform::fs::ReadWholeFile(home.path() + "/default.ini", after));
  // default.ini is byte for byte as it was before the runs.
  EXPECT_EQ(after, before);
}

TEST(CliCrawlTest, VersionAndHelpExitZero) {
  TempDir home;
  // Both exit 0 without --home and without a URL.
  EXPECT_EQ(RunCli({"--version"}, home.path()), 0);
  EXPECT_EQ(RunCli({"--help"}, home.path()), 0);
}

TEST(CliCrawlTest, StopBySignalSavesTheQueueAndResumeFinishesIt) {
  Watchdog watchdog(std::chrono::seconds(60));
  TempDir home;
  WriteProfile(home.path());
  // Holds back the rest of slow.png's body while the first run is stopped, then lets the resumed
  // run get all of it.
  std::atomic<bool> released{false};
  std::atomic<int> slowRequests{0};
  // Set once the first part of the image body is sent and the provider is blocking; that is the
  // moment the test waits for before sending SIGINT.
  std::atomic<bool> bodyStarted{false};
  TestServer server;
  server.server().Get("/start.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><a href=\"a.html\">a</a><img src=\"slow.png\"></body></html>",
                    "text/html");
  });
  server.server().Get("/a.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>a</body></html>", "text/html");
  });
  server.server().Get("/slow.png", [&](const httplib::Request&, httplib::Response& res) {
    ++slowRequests;
    // A body declared as 10 bytes. The first call writes "PNG" (3 bytes). The next call, at offset
    // 3, blocks until released or the server is stopping, then writes "-rest!!" (7 bytes), so 3 +
    // 7 = 10. Returning false while stopping ends the response, so server shutdown is not held up.
    res.set_content_provider(10, "image/png", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("PNG", 3);
        return true;
      }
      bodyStarted = true;
      while (!released && !server.Stopping())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (server.Stopping()) return false;
      sink.write("-rest!!", 7);
      return true;
    });
  });
  server.Start();
  const std::string list = home.path() + "/queue.lst";

  // --save-list names the file that receives the queue when the run is stopped.
  CliProcess first({"--home", home.path(), "--save-list", list, server.Url("/start.html")},
                   home.path() + "/first.txt");
  ASSERT_TRUE(WaitUntil([&] { return bodyStarted.load(); }));
  // Give the client a moment to take the headers, so the stop lands in the
  // body rather than in the send.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  first.Signal(SIGINT);
  // A stop by SIGINT exits with 2 and leaves the list file behind.
  EXPECT_EQ(first.Wait(), 2);
  ASSERT_TRUE(platform::fs::IsRegularFile(list));
  // The partly received image is not kept as a file.
  EXPECT_FALSE(platform::fs::Exists(home.path() + "/save/127.0.0.1/slow.png"));

  // Released before the resume, so the second request for slow.png gets the whole body.
  released = true;
  EXPECT_EQ(RunCli({"--home", home.path(), "--resume", list}, home.path()), 0);
  std::string image;
  ASSERT_TRUE(platform::fs::ReadWholeFile(home.path() + "/save/127.0.0.1/slow.png", image));
  // The file holds all 10 bytes from a fresh request, not the 3 bytes of the stopped one.
  EXPECT_EQ(image.substr(0, 10), "PNG-rest!!");
  // a.html, linked from the start page, is saved by the time the resume finishes.
  EXPECT_TRUE(platform::fs::IsRegularFile(home.path() + "/save/127.0.0.1/a.html"));
}

// A list file written without a save directory resumes into the profile's;
// one naming a relative or Windows directory is refused before anything is
// fetched, since it would resolve against wherever the program runs.
TEST(CliCrawlTest, ResumedListFileNeedsAnAbsoluteSaveDirectory) {
  Watchdog watchdog;
  TempDir home;
  WriteProfile(home.path());
  std::atomic<int> requests{0};
  TestServer server;
  server.server().Get("/f/t1.html", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content("<html><body>t1</body></html>", "text/html");
  });
  server.Start();
  // A one-entry list in the CRLF format that --resume reads, with no save directory of its own.
  const std::string entry =
      "<URL_LIST>\r\n" + server.Url("/f/t1.html") + ",,0,0\r\n</URL_LIST>\r\n";
  const std::string list = home.path() + "/x.lst";

  for (const std::string& bad : {std::string("mirror/site/"), std::string("C:\\Mirror\\site\\")}) {
    SCOPED_TRACE(bad);
    // The same entry, preceded by a TMP_SAVE_DIR line that names the bad directory.
    ASSERT_TRUE(
        platform::fs::WriteWholeFile(list, "<TMP_SAVE_DIR>" + bad + "</TMP_SAVE_DIR>\r\n" + entry));
    EXPECT_EQ(RunCli({"--home", home.path(), "--resume", list}, home.path()), 65);
    std::string err;
    platform::fs::ReadWholeFile(home.path() + "/stderr.txt", err);
    EXPECT_NE(err.find("not an absolute path"), std::string::npos) << err;
    // The refusal comes before the server is contacted.
    EXPECT_EQ(requests, 0);
  }

  ASSERT_TRUE(platform::fs::WriteWholeFile(list, entry));
  EXPECT_EQ(RunCli({"--home", home.path(), "--resume", list}, home.path()), 0);
  // Without a TMP_SAVE_DIR line, the file goes under the profile's home/save/.
  EXPECT_TRUE(platform::fs::IsRegularFile(home.path() + "/save/127.0.0.1/f/t1.html"));
  // One request in all; the two refused runs fetched nothing.
  EXPECT_EQ(requests, 1);
}

}  // namespace
}  // namespace itest
