/*
 * Tests the error log. ErrorTimeStamp formats a clock reading as month:day:hour:minute:second
 * followed by the double-byte colon kColon. AppendErrorLine appends one CRLF line to a file, with
 * or without that stamp, and reports whether the file could be opened. WriteErrorLogs decides from
 * three Settings switches whether one line goes into Error.log.txt in the program directory, in
 * the save directory, or in both. FakeClock fixes the time, so the stamp can be compared exactly.
 */
#include "web/error_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

namespace {

const std::string kColon = "\x81\x46";  // "："

TEST(ErrorLogTest, TimeStamp) {
  // The year and the last field do not appear in the stamp, and each part is padded to two digits,
  // so 3 becomes "03".
  EXPECT_EQ(ErrorTimeStamp({2009, 3, 5, 4, 7, 9, 0}), "03:05:04:07:09" + kColon);
  EXPECT_EQ(ErrorTimeStamp({2009, 12, 31, 23, 59, 58, 0}), "12:31:23:59:58" + kColon);
}

TEST(ErrorLogTest, AppendsLinesAtTheEnd) {
  TempDir temp;
  FakeClock clock;
  clock.local = {2009, 3, 5, 14, 7, 33, 4};
  const std::string log = temp.path() + "/Error.log.txt";
  ASSERT_TRUE(platform::fs::WriteWholeFile(log, "old\r\n"));

  // The third argument adds the stamp. The second call passes false, so its line starts with no
  // stamp.
  ASSERT_TRUE(AppendErrorLine(log, "404 Not Found : http://h/a.html", true, clock));
  ASSERT_TRUE(AppendErrorLine(log, "Error : http://h/ -> detail", false, clock));
  // The old content stays first, and each call adds its line after it.
  EXPECT_EQ(ReadAll(log), "old\r\n03:05:14:07:33" + kColon +
                              "404 Not Found : http://h/a.html\r\n"
                              "Error : http://h/ -> detail\r\n");
}

TEST(ErrorLogTest, UnopenableLogIsSkipped) {
  TempDir temp;
  FakeClock clock;
  // Both a file in a directory that does not exist and an empty path return false.
  EXPECT_FALSE(AppendErrorLine(temp.path() + "/missing/Error.log.txt", "x", true, clock));
  EXPECT_FALSE(AppendErrorLine("", "x", true, clock));
}

TEST(ErrorLogTest, WritesTheLogsTheSwitchesAskFor) {
  const struct {
    const char* name;
    bool errorLog;
    bool exeDir;
    bool saveDir;
    bool saveIsProgramDir;
    int programLines;
    int saveLines;
  } cases[] = {
      {"both, different directories", true, true, true, false, 1, 1},
      {"both, same directory: written twice", true, true, true, true, 2, 2},
      {"save directory only", true, false, true, false, 0, 1},
      {"error log off", false, true, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    FakeClock clock;
    Settings settings;
    settings.programDir = temp.path() + "/";
    // When saveIsProgramDir is true, both log paths name the same file, so the one line is written
    // there twice.
    const std::string saveDir = c.saveIsProgramDir ? temp.path() + "/" : temp.path() + "/save/";
    platform::fs::CreateDirectory(temp.path() + "/save");
    // With b_errorlog off, neither directory switch writes anything.
    settings.b_errorlog = c.errorLog;
    settings.b_log_exe_dir = c.exeDir;
    settings.b_log_save_dir = c.saveDir;
    WriteErrorLogs(settings, saveDir, "E : http://h/", clock);

    const auto lines = [](const std::string& path) {
      const std::string text = ReadAll(path);
      int n = 0;
      // Counts the CRLF pairs, which is the number of lines written.
      for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) {
        ++n;
      }
      return n;
    };
    EXPECT_EQ(lines(temp.path() + "/Error.log.txt"), c.programLines);
    // When the two directories are the same, the save log is the file already checked above.
    if (!c.saveIsProgramDir) {
      EXPECT_EQ(lines(temp.path() + "/save/Error.log.txt"), c.saveLines);
    }
  }
}

}  // namespace
