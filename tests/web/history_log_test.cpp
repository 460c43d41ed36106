/*
 * Tests the history log. The header and footer constants are pinned down. LogPath picks a file for
 * each LogKind and records the history log it chose in s_last_htmllog. FormatHistoryLine builds
 * one dated CRLF-ended line holding a link, a title and the URL. AppendHistoryLine writes that
 * line just before the footer, and WriteHistoryLogs writes to the logs its two switches ask for.
 * MakeSavedFile gives every saved file the same modification time, which is why every expected
 * line starts with "2009/03/05 14:07".
 */
#include "web/history_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

namespace {

// The 18-byte closing that AppendHistoryLine keeps at the end of the log; the damaged-file cases
// below depend on that length.
const std::string kFooter = "</body>\r\n</html>\r\n";

// Writes `bytes` at `path` (parents made) with the local time 2009-03-05
// 14:07:33 as its modification time.
void MakeSavedFile(const std::string& path, const std::string& bytes) {
  // Creates each parent directory in turn, for example "/t/log/h" for "/t/log/h/a.html". The
  // search starts at index 1 so the leading "/" of an absolute path never yields an empty prefix.
  // It stops at the last slash so the file name itself is never made a directory.
  // CreateDirectory's result is not checked.
  const size_t slash = path.rfind('/');
  for (size_t at = path.find('/', 1); at != std::string::npos && at <= slash;
       at = path.find('/', at + 1)) {
    platform::fs::CreateDirectory(path.substr(0, at));
  }
  ASSERT_TRUE(platform::fs::WriteWholeFile(path, bytes));
  int64_t seconds = 0;
  // Only the minutes reach the expected lines: the 33 seconds never show in the formatted time.
  ASSERT_TRUE(platform::LocalToUnix({2009, 3, 5, 14, 7, 33, 0}, seconds));
  ASSERT_TRUE(platform::fs::SetModifiedTime(path, seconds));
}

TEST(HistoryLogTest, HeaderIsTheShiftJisPage) {
  // The title holds Japanese text, so the constant is compared with its Shift_JIS bytes, matching
  // the charset the page declares.
  EXPECT_EQ(std::string(kHistoryHeader),
            Sjis("<html>\r\n<head>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; "
                 "charset=Shift_JIS\">\r\n<title>HTMLへの参照</title>\r\n</head>\r\n<body>\r\n"));
  EXPECT_EQ(std::string(kHistoryFooter), kFooter);
  EXPECT_EQ(kFooter.size(), 18u);
}

// A name set by other means than the profile reader (the command line, a
// dialog) still never leads out of the log's directory.
TEST(HistoryLogTest, LogPathFallsBackToTheDefaultNameForAPath) {
  Settings settings;
  settings.programDir = "/p/";
  settings.s_LogName = "../../outside.html";
  settings.s_ErrorLogName = "/etc/e.txt";
  // The traversal name is dropped for the default name, joined to programDir.
  EXPECT_EQ(LogPath(LogKind::HistoryProgramDir, settings, "/s/"), "/p/Log.html");
  EXPECT_EQ(LogPath(LogKind::ErrorSaveDir, settings, "/s/"), "/s/Error.log.txt");
}

TEST(HistoryLogTest, LogPathForEachKind) {
  // Only the two history kinds overwrite s_last_htmllog; error kinds and an empty directory leave
  // "old". A directory without a final "/" ("/p", "/s/x") gets one, and an empty directory yields
  // an empty path.
  const struct {
    const char* name;
    LogKind kind;
    std::string programDir;
    std::string saveDir;
    std::string expected;
    std::string lastHtmlLog;  // s_last_htmllog afterwards
  } cases[] = {
      {"history, program dir", LogKind::HistoryProgramDir, "/p/", "/s/", "/p/Log.html",
       "/p/Log.html"},
      {"history, save dir", LogKind::HistorySaveDir, "/p/", "/s/x", "/s/x/Log.html",
       "/s/x/Log.html"},
      {"error, program dir", LogKind::ErrorProgramDir, "/p", "/s/", "/p/Error.log.txt", "old"},
      {"error, save dir", LogKind::ErrorSaveDir, "/p/", "/s/", "/s/Error.log.txt", "old"},
      {"no save dir yet", LogKind::HistorySaveDir, "/p/", "", "", "old"},
      {"no program dir", LogKind::ErrorProgramDir, "", "/s/", "", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.programDir = c.programDir;
    // Preset so a case that must leave s_last_htmllog alone can be told from one that sets it.
    settings.s_last_htmllog = "old";
    EXPECT_EQ(LogPath(c.kind, settings, c.saveDir), c.expected);
    EXPECT_EQ(settings.s_last_htmllog, c.lastHtmlLog);
  }
}

TEST(HistoryLogTest, FormatsTheLine) {
  TempDir temp;
  const std::string dir = temp.path() + "/log";
  const std::string below = dir + "/www.site.example/index.html";
  const std::string image = temp.path() + "/elsewhere/pic.jpg";
  const std::string noTitle = dir + "/h/~user/a.html";
  const std::string big = dir + "/h/big.html";
  const std::string bigLate = dir + "/h/late.html";
  MakeSavedFile(below, "<title>Saved</title>");
  MakeSavedFile(image, "\xff\xd8");
  MakeSavedFile(noTitle, "<p>no title</p>");
  // 6020 bytes with the title in the first 20 bytes, well inside the first third.
  MakeSavedFile(big, "<title>Early</title>" + std::string(6000, 'x'));
  // 6019 bytes with the title starting at offset 6000, past the first third (about 2006 bytes).
  // The title is not found, and the link text falls back to the host "h".
  MakeSavedFile(bigLate, std::string(6000, 'x') + "<title>Late</title>");
  // The file name carries a quote and markup, so its href must come out escaped.
  const std::string quoted = dir + "/h/q\"><b>.jpg";
  MakeSavedFile(quoted, "\xff\xd8");

  // Files under dir get an href relative to dir, and files elsewhere keep their absolute path. In
  // these cases the red font wraps the URL only for the .html files; the .jpg lines show it plain.
  // Given titles have "<" and ">" escaped but keep their own entity references, while the URL has
  // "&", quotes and angle brackets all escaped.
  const struct {
    const char* name;
    std::string file;
    std::string url;
    std::string title;
    std::string expected;
  } cases[] = {
      {"page below the log's directory", below, "http://www.site.example/", "Top",
       "2009/03/05 14:07 : <a href=\"www.site.example/index.html\">Top</a> : "
       "<font color=red>http://www.site.example/</font><br>\r\n"},
      {"image elsewhere keeps its absolute path", image, "http://h/pic.jpg", "Pic",
       "2009/03/05 14:07 : <a href=\"" + image + "\">Pic</a> : http://h/pic.jpg<br>\r\n"},
      {"title read from the file", below, "http://www.site.example/", "",
       "2009/03/05 14:07 : <a href=\"www.site.example/index.html\">Saved</a> : "
       "<font color=red>http://www.site.example/</font><br>\r\n"},
      {"no title: the URL's user name", noTitle, "http://h/~user/a.html", "",
       "2009/03/05 14:07 : <a href=\"h/~user/a.html\">user</a> : "
       "<font color=red>http://h/~user/a.html</font><br>\r\n"},
      {"big file: title in its first third", big, "http://h/big.html", "",
       "2009/03/05 14:07 : <a href=\"h/big.html\">Early</a> : "
       "<font color=red>http://h/big.html</font><br>\r\n"},
      {"big file: title after the first third is not read", bigLate, "http://h/late.html", "",
       "2009/03/05 14:07 : <a href=\"h/late.html\">h</a> : "
       "<font color=red>http://h/late.html</font><br>\r\n"},
      {"placeholders in the title stay text", below, "http://www.site.example/", "$wb $tm",
       "2009/03/05 14:07 : <a href=\"www.site.example/index.html\">$wb $tm</a> : "
       "<font color=red>http://www.site.example/</font><br>\r\n"},
      // What a server chose never becomes markup in the log.
      {"markup in the title", image, "http://h/pic.jpg", "<img src=x onerror=alert(1)>",
       "2009/03/05 14:07 : <a href=\"" + image +
           "\">&lt;img src=x onerror=alert(1)&gt;</a> : http://h/pic.jpg<br>\r\n"},
      {"a title's own references stay", image, "http://h/pic.jpg", "A &amp; B",
       "2009/03/05 14:07 : <a href=\"" + image + "\">A &amp; B</a> : http://h/pic.jpg<br>\r\n"},
      {"markup and quotes in the URL", image, "http://h/?a=1&b=\"<s>\"", "T",
       "2009/03/05 14:07 : <a href=\"" + image +
           "\">T</a> : http://h/?a=1&amp;b=&quot;&lt;s&gt;&quot;<br>\r\n"},
      {"quote in the file name", quoted, "http://h/q.jpg", "Q",
       "2009/03/05 14:07 : <a href=\"h/q&quot;&gt;&lt;b&gt;.jpg\">Q</a> : http://h/q.jpg<br>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatHistoryLine(c.file, dir + "/", c.url, c.title), c.expected);
    // The same line must result whether or not dir ends in "/".
    EXPECT_EQ(FormatHistoryLine(c.file, dir, c.url, c.title), c.expected);  // no final "/"
  }
}

TEST(HistoryLogTest, AppendKeepsTheFooterLast) {
  TempDir temp;
  const std::string log = temp.path() + "/Log.html";
  const std::string page = temp.path() + "/h/index.html";
  MakeSavedFile(page, "x");
  const std::string line1 =
      "2009/03/05 14:07 : <a href=\"h/index.html\">One</a> : "
      "<font color=red>http://h/</font><br>\r\n";
  const std::string line2 =
      "2009/03/05 14:07 : <a href=\"h/index.html\">Two</a> : "
      "<font color=red>http://h/</font><br>\r\n";

  // Log.html does not exist yet, so the first append creates it with kHistoryHeader before the
  // line and footer.
  ASSERT_TRUE(AppendHistoryLine(log, "http://h/", page, "One"));
  EXPECT_EQ(ReadAll(log), kHistoryHeader + line1 + kFooter);
  ASSERT_TRUE(AppendHistoryLine(log, "http://h/", page, "Two"));
  // The second line goes after the first and before the footer, not after it.
  EXPECT_EQ(ReadAll(log), kHistoryHeader + line1 + line2 + kFooter);
}

TEST(HistoryLogTest, AppendToDamagedFiles) {
  const std::string line =
      "2009/03/05 14:07 : <a href=\"h/index.html\">T</a> : "
      "<font color=red>http://h/</font><br>\r\n";
  // A file that exists is never given the header. With 36 bytes and no footer, the last 18 bytes
  // are cut as if they were the footer, leaving "<html>" plus 12 "a". A file under 18 bytes, or an
  // empty one, is replaced by the line and the footer alone.
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"file without footer loses its last 18 bytes", "<html>" + std::string(30, 'a'),
       "<html>" + std::string(12, 'a') + line + kFooter},
      {"file shorter than the footer starts again", "short", line + kFooter},
      {"empty file", "", line + kFooter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    const std::string log = temp.path() + "/Log.html";
    const std::string page = temp.path() + "/h/index.html";
    MakeSavedFile(page, "x");
    ASSERT_TRUE(platform::fs::WriteWholeFile(log, c.before));
    ASSERT_TRUE(AppendHistoryLine(log, "http://h/", page, "T"));
    EXPECT_EQ(ReadAll(log), c.after);
  }
}

TEST(HistoryLogTest, UnopenableLogIsSkipped) {
  TempDir temp;
  const std::string page = temp.path() + "/h/index.html";
  MakeSavedFile(page, "x");
  // A log whose directory is missing is not created. Neither is an empty path; both return false.
  EXPECT_FALSE(AppendHistoryLine(temp.path() + "/missing/Log.html", "http://h/", page, "T"));
  EXPECT_FALSE(AppendHistoryLine("", "http://h/", page, "T"));
  // The failed append must not have created the missing directory either.
  EXPECT_FALSE(platform::fs::Exists(temp.path() + "/missing"));
}

TEST(HistoryLogTest, WritesTheLogsTheSwitchesAskFor) {
  // programLines counts lines in temp/Log.html and saveLines those in temp/save/Log.html. When
  // saveIsProgramDir is set, the save directory is given without its final "/" but still names the
  // same log, which must get one line, not two.
  const struct {
    const char* name;
    bool exeDir;
    bool saveDir;
    bool saveIsProgramDir;
    int programLines;
    int saveLines;
  } cases[] = {
      {"both, different directories", true, true, false, 1, 1},
      {"both, same directory: written once", true, true, true, 1, 1},
      {"program directory only", true, false, false, 1, 0},
      {"save directory only, same directory", false, true, true, 1, 1},
      {"neither", false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    Settings settings;
    settings.programDir = temp.path() + "/";
    const std::string saveDir = c.saveIsProgramDir ? temp.path() : temp.path() + "/save/";
    const std::string page = temp.path() + "/save/h/index.html";
    MakeSavedFile(page, "x");
    settings.b_log_exe_dir = c.exeDir;
    settings.b_log_save_dir = c.saveDir;
    WriteHistoryLogs(settings, saveDir, "http://h/", page, "T");

    // Counts "<br>" occurrences, one per history line. The zero-line cases rely on ReadAll of an
    // unwritten log holding no "<br>".
    const auto lines = [](const std::string& path) {
      const std::string text = ReadAll(path);
      int n = 0;
      for (size_t at = text.find("<br>"); at != std::string::npos; at = text.find("<br>", at + 1)) {
        ++n;
      }
      return n;
    };
    EXPECT_EQ(lines(temp.path() + "/Log.html"), c.programLines);
    if (!c.saveIsProgramDir) {
      EXPECT_EQ(lines(temp.path() + "/save/Log.html"), c.saveLines);
    }
    // With the save-directory switch on, s_last_htmllog ends up naming the save directory's log.
    if (c.saveDir) {
      EXPECT_EQ(settings.s_last_htmllog,
                c.saveIsProgramDir ? temp.path() + "/Log.html" : temp.path() + "/save/Log.html");
    }
  }
}

}  // namespace
