/*
 * Exercises the four file tools that RunCliTool runs (index, repair-log, links and strip-ads) on
 * trees built in temporary directories, capturing stdout and stderr in temporary files. The tests
 * check the exit status: 0, kExitUsage or kExitNoInput. Usage and missing-input errors must print
 * nothing on stdout and create nothing on disk. The remaining tests check what each tool produces
 * on a small tree.
 */
#include "app/cli_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "engine/crawl_job.h"
#include "platform/fs.h"
#include "settings/profiles.h"
#include "support/temp_dir.h"
#include "web/history_log.h"

namespace {

using Args = std::vector<std::string>;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads back from the start everything written to a temporary FILE, then closes it.
std::string Drain(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

ToolRun RunTool(const Args& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ToolRun run;
  run.status = RunCliTool(args, out, err);
  run.out = Drain(out);
  run.err = Drain(err);
  return run;
}

// Creates each parent directory first, one prefix per "/" after the first byte, so the leading "/"
// of an absolute path never yields an empty prefix. CreateDirectory results are ignored because
// prefixes such as the temp directory already exist.
void Write(const std::string& path, const std::string& bytes) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    platform::fs::CreateDirectory(path.substr(0, at));
  }
  ASSERT_TRUE(platform::fs::WriteWholeFile(path, bytes));
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::fs::ReadWholeFile(path, bytes));
  return bytes;
}

TEST(CliToolsTest, KnowsItsSubcommands) {
  for (const char* name : {"index", "repair-log", "links", "strip-ads"}) {
    EXPECT_TRUE(IsCliToolCommand(name)) << name;
  }
  // Names match exactly and case-sensitively, so "Index" and the prefix "repair" are rejected.
  for (const char* name : {"", "--home", "http://a.jp/", "Index", "repair"}) {
    EXPECT_FALSE(IsCliToolCommand(name)) << name;
  }
}

TEST(CliToolsTest, UsageErrorsNameTheToolAndChangeNothing) {
  TempDir temp;
  const struct {
    Args args;
    std::string usage;
  } cases[] = {
      {{"index"}, "Usage: daveriv-cli index "},
      {{"index", "--bogus", temp.path()}, "Usage: daveriv-cli index "},
      {{"repair-log"}, "Usage: daveriv-cli repair-log "},
      {{"repair-log", "a", "b"}, "Usage: daveriv-cli repair-log "},
      {{"links"}, "Usage: daveriv-cli links "},
      {{"strip-ads"}, "Usage: daveriv-cli strip-ads "},
      {{"strip-ads", temp.path(), "*.html", "extra"}, "Usage: daveriv-cli strip-ads "},
      {{"strip-ads", temp.path(), "--home"}, "Usage: daveriv-cli strip-ads "},
      {{"strip-ads", temp.path(), ""}, "Usage: daveriv-cli strip-ads "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find(c.usage), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  // The temp directory must still be empty, so no tool created anything before refusing.
  std::vector<platform::fs::DirEntry> entries;
  ASSERT_TRUE(platform::fs::ListDirectory(temp.path(), entries));
  EXPECT_TRUE(entries.empty());
}

TEST(CliToolsTest, HelpPrintsTheUsage) {
  for (const char* name : {"index", "repair-log", "links", "strip-ads"}) {
    SCOPED_TRACE(name);
    const ToolRun run = RunTool({name, "--help"});
    EXPECT_EQ(run.status, 0);
    // Help goes to stdout with status 0 and begins with the tool's usage line.
    EXPECT_EQ(run.out.rfind(std::string("Usage: daveriv-cli ") + name + " ", 0), 0u);
  }
}

TEST(CliToolsTest, MissingInputIsAnErrorAndWritesNothing) {
  TempDir temp;
  const std::string missing = temp.path() + "/none";
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"index", missing}, "directory not found"},
      {{"index", missing, "--prune", "*.*"}, "directory not found"},
      {{"repair-log", missing}, "file not found"},
      {{"repair-log", temp.path()}, "cannot read"},
      {{"links", missing}, "cannot read"},
      {{"links", temp.path()}, "cannot read"},
      {{"strip-ads", "--home", temp.path() + "/home", missing}, "directory not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, kExitNoInput);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  std::vector<platform::fs::DirEntry> entries;
  ASSERT_TRUE(platform::fs::ListDirectory(temp.path(), entries));
  EXPECT_TRUE(entries.empty());  // not even the program directory of --home
}

TEST(CliToolsTest, IndexPrintsTheFileItWrote) {
  TempDir temp;
  Write(temp.path() + "/a/index.html", "<title>A</title>");
  Write(temp.path() + "/a/deeper/index.html", "<title>Deeper</title>");
  Write(temp.path() + "/a/zz.html", "<title>Z</title>");
  // With --prune "index.*" and the pattern "*.html", only a/index.html of the three pages ends up
  // in the log. The log is written to Log.html in the indexed directory, and its path is printed.
  const ToolRun run = RunTool({"index", temp.path(), "--prune", "index.*", "*.html"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, temp.path() + "/Log.html\n");
  const std::string text = Read(temp.path() + "/Log.html");
  // The whole file is the history header, exactly one formatted line and the footer. The page
  // title becomes the link text and the href is relative to the indexed directory.
  const std::string page = std::string(kHistoryHeader) +
                           FormatHistoryLine(temp.path() + "/a/index.html", temp.path(),
                                             temp.path() + "/a/index.html", "") +
                           kHistoryFooter;
  EXPECT_EQ(text, page);
  EXPECT_NE(text.find("<a href=\"a/index.html\">A</a>"), std::string::npos);
}

TEST(CliToolsTest, RepairLogReportsWhatItRemoved) {
  TempDir temp;
  Write(temp.path() + "/a/index.html", "a");
  const std::string line = "t : <a href=\"a/index.html\">A</a> : u<br>\r\n";
  // a/index.html is listed twice around a line for gone.html, which has no file. Repair drops the
  // missing entry and the earlier duplicate.
  Write(temp.path() + "/Log.html", std::string(kHistoryHeader) + line +
                                       "t : <a href=\"gone.html\">G</a> : u<br>\r\n" + line +
                                       kHistoryFooter);
  const ToolRun run = RunTool({"repair-log", temp.path() + "/Log.html"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Read(temp.path() + "/Log.html"), std::string(kHistoryHeader) + line + kHistoryFooter);
  EXPECT_NE(run.out.find("removed 1 line(s) of missing files and 1 earlier duplicate(s)"),
            std::string::npos)
      << run.out;
}

TEST(CliToolsTest, LinksPrintsOneUrlPerLine) {
  TempDir temp;
  const std::string page = temp.path() + "/s/index.html";
  Write(page, "<a href=\"b.html\">b</a><img src=\"img/c.gif\">");
  const ToolRun run = RunTool({"links", page});
  ASSERT_EQ(run.status, 0) << run.err;
  // Both links resolve against the page's directory into local paths, and the img source is
  // printed before the anchor's target.
  EXPECT_EQ(run.out, temp.path() + "/s/img/c.gif\n" + temp.path() + "/s/b.html\n");
}

TEST(CliToolsTest, StripAdsUsesTheProfilesRules) {
  TempDir temp;
  const std::string home = temp.path() + "/home/";
  platform::fs::CreateDirectory(home);
  {
    CrawlJob job;
    job.settings.programDir = home;
    job.ResetToDefaults();
    LoadMasterFile(job.settings);
    // A single removal rule for ads.com is saved to the profile in home, so strip-ads must load it
    // through --home.
    job.settings.l_CM_Del = {"ads.com;<!--ad-->;0;<!--/ad-->;0;0;0;"};
    SaveMasterFile(job.settings);
  }
  const std::string ad = "<html>a<!--ad-->AD<!--/ad-->b</html>";
  const std::string tree = temp.path() + "/tree";
  Write(tree + "/www.ads.com/index.html", ad);
  Write(tree + "/www.ads.com/index.txt", ad);
  Write(tree + "/other.jp/index.html", ad);

  const ToolRun run = RunTool({"strip-ads", "--home", home, tree});
  ASSERT_EQ(run.status, 0) << run.err;
  // Without a pattern only index.html changes: index.txt is left alone, and other.jp does not
  // match the rule.
  EXPECT_EQ(run.out, "1 file(s) changed\n");
  EXPECT_EQ(Read(tree + "/www.ads.com/index.html"), "<html>ab</html>");
  EXPECT_EQ(Read(tree + "/www.ads.com/index.txt"), ad);
  EXPECT_EQ(Read(tree + "/other.jp/index.html"), ad);

  // Options may follow the directory; the "*.*" pattern widens the run to index.txt.
  const ToolRun all = RunTool({"strip-ads", tree, "--home", home, "*.*"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(Read(tree + "/www.ads.com/index.txt"), "<html>ab</html>");
}

}  // namespace
