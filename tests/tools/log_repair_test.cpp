/*
 * Tests the history-log repair against a temporary tree. Each test writes a log made of a header,
 * link lines and a footer, runs RepairHistoryLog or RepairHistoryText, and compares the bytes left
 * on disk with the expected text. The fixture supplies existing pages, a directory, a file whose
 * name holds quote and angle-bracket characters, and a page in a second temporary tree, so links
 * can be relative, absolute or point outside the log's directory. Results are checked through the
 * LogRepairResult value, the LogRepairCounts fields and the exact file contents, including what
 * stays untouched on failure or cancel.
 */
#include "tools/log_repair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/fs.h"
#include "support/temp_dir.h"
#include "tools/tree_fixture.h"
#include "web/history_log.h"

namespace {

using tree_fixture::MakeDir;
using tree_fixture::MakeFile;
using tree_fixture::ReadAll;

// Builds one history line ending in CR LF, the shape the repair examines, with the link placed
// between double quotes after href=.
std::string Entry(const std::string& link, const std::string& title) {
  return "2010/04/01 09:30 : <a href=\"" + link + "\">" + title + "</a> : http://x/<br>\r\n";
}

class LogRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log sits in this directory, so relative links in it resolve from here.
    dir = temp.path() + "/logs";
    elsewhere = other.path();
    MakeFile(dir + "/a/index.html", "a");
    // a/ and A/ are separate directories, so their links name different files and are never
    // counted as duplicates of each other.
    MakeFile(dir + "/A/index.html", "A");
    MakeFile(dir + "/b/index.html", "b");
    MakeDir(dir + "/site");
    // The log writes these characters as references; LineShapes checks that the escaped href still
    // finds this file.
    MakeFile(dir + "/q\"<>.html", "q");
    // Reachable only through an absolute link, since it lies outside the log's directory.
    MakeFile(elsewhere + "/far/index.html", "far");
    log = dir + "/Log.html";
  }

  TempDir temp;
  TempDir other;
  std::string dir;
  std::string elsewhere;
  std::string log;
};

// Traced: "gone" and "absolute, gone" name no file (missingRemoved 2); first a, first b and second
// b each have a later line with the same link (duplicatesRemoved 3). The last occurrence of each
// link keeps its place, and the partial line after the footer survives even though its file is
// missing.
TEST_F(LogRepair, DropsMissingFilesAndEarlierDuplicates) {
  const std::string partial = "2010 : <a href=\"gone.html\">cut</a>";
  const std::string before =
      std::string(kHistoryHeader) + Entry("a/index.html", "first a") +  // repeated below
      Entry("gone/index.html", "gone") +                                // no such file
      Entry("A/index.html", "upper-case A") +                           // another file
      Entry("b/index.html", "first b") +                                // repeated twice
      "<p>no link here</p>\r\n" +                                       // stays
      Entry("b/index.html", "second b") +                               // repeated
      Entry(elsewhere + "/far/index.html", "absolute") +                // outside the log's dir
      Entry(elsewhere + "/far/gone.html", "absolute, gone") +           //
      Entry("a/index.html", "second a") +                               //
      Entry("site", "a directory") +                                    // exists
      Entry("b/index.html", "last b") +                                 //
      kHistoryFooter + partial;                                         // not examined
  MakeFile(log, before);

  LogRepairCounts counts;
  // The empty third argument is the progress callback, so nothing can cancel.
  ASSERT_EQ(RepairHistoryLog(log, counts, {}), LogRepairResult::kRepaired);
  EXPECT_EQ(ReadAll(log), std::string(kHistoryHeader) + Entry("A/index.html", "upper-case A") +
                              "<p>no link here</p>\r\n" +
                              Entry(elsewhere + "/far/index.html", "absolute") +
                              Entry("a/index.html", "second a") + Entry("site", "a directory") +
                              Entry("b/index.html", "last b") + kHistoryFooter + partial);
  EXPECT_EQ(counts.missingRemoved, 2);
  EXPECT_EQ(counts.duplicatesRemoved, 3);
}

// Every case links to gone.html except the two existing files. Only the capital-letter line is
// removed, so its shape is recognised. The other gone.html lines stay because their shape is not
// read as a link line.
TEST_F(LogRepair, LineShapes) {
  const struct {
    const char* name;
    std::string line;
    bool kept;
  } cases[] = {
      {"href in capitals", "<A HREF=\"gone.html\">x</A>\r\n", false},
      {"no quotes after href", "<a href=gone.html>x</a>\r\n", true},
      {"one quote only", "<a href=\"gone.html>x</a>\r\n", true},
      {"quote on the next line", "<a href=\r\n\"gone.html\">x</a>\r\n", true},
      {"LF only ends no line", "<a href=\"gone.html\">x</a>\n", true},
      {"existing file", "<a href=\"a/index.html\">x</a>\r\n", true},
      // The log writes these characters of a file name as references.
      {"escaped name of an existing file", "<a href=\"q&quot;&lt;&gt;.html\">x</a>\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "tail" has no line end, so it is never examined and shows whether anything after the case's
    // line was changed.
    std::string text = c.line + "tail";
    LogRepairCounts counts;
    // The base for relative links is the directory with a trailing slash.
    ASSERT_TRUE(RepairHistoryText(text, dir + "/", counts, {}));
    EXPECT_EQ(text, c.kept ? c.line + "tail" : "tail");
  }
}

// A header and footer with no lines between them still count as kRepaired, with zero removals and
// the bytes unchanged.
TEST_F(LogRepair, LogWithoutHistoryLinesStaysAsItIs) {
  const std::string bytes = std::string(kHistoryHeader) + kHistoryFooter;
  MakeFile(log, bytes);
  LogRepairCounts counts;
  EXPECT_EQ(RepairHistoryLog(log, counts, {}), LogRepairResult::kRepaired);
  EXPECT_EQ(ReadAll(log), bytes);
  EXPECT_EQ(counts.missingRemoved + counts.duplicatesRemoved, 0);
}

// A missing path gives kFileMissing and is not created. A directory exists but cannot be read as a
// log, so it gives kReadFailed and stays a directory.
TEST_F(LogRepair, MissingOrUnreadableLogChangesNothing) {
  LogRepairCounts counts;
  EXPECT_EQ(RepairHistoryLog(dir + "/none.html", counts, {}), LogRepairResult::kFileMissing);
  EXPECT_FALSE(platform::fs::Exists(dir + "/none.html"));
  EXPECT_EQ(RepairHistoryLog(dir + "/site", counts, {}), LogRepairResult::kReadFailed);
  EXPECT_TRUE(platform::fs::IsDirectory(dir + "/site"));
}

TEST_F(LogRepair, CancelledWalkLeavesTheFileUntouched) {
  const std::string bytes = std::string(kHistoryHeader) + Entry("gone.html", "x") +
                            Entry("gone2.html", "y") + kHistoryFooter;
  MakeFile(log, bytes);
  LogRepairCounts counts;
  // The callback returns true on its first two calls and false on the third. That false cancels
  // the repair, and kCancelled leaves the file's bytes as they were.
  int calls = 0;
  EXPECT_EQ(RepairHistoryLog(log, counts, [&calls](std::string_view) { return ++calls < 3; }),
            LogRepairResult::kCancelled);
  EXPECT_EQ(ReadAll(log), bytes);
}

// Given relative to the working directory, the log's links must still resolve from logs/.
// b/index.html exists only there, and c.html exists nowhere, so only its line is removed.
TEST_F(LogRepair, RelativeLogPathResolvesLinksFromItsDirectory) {
  const std::string bytes =
      std::string(kHistoryHeader) + Entry("b/index.html", "b") + Entry("c.html", "gone");
  MakeFile(log, bytes);
  ASSERT_EQ(chdir(temp.path().c_str()), 0);
  LogRepairCounts counts;
  EXPECT_EQ(RepairHistoryLog("logs/Log.html", counts, {}), LogRepairResult::kRepaired);
  EXPECT_EQ(ReadAll(log), std::string(kHistoryHeader) + Entry("b/index.html", "b"));
  // Moves the working directory off temp before the fixture removes it.
  ASSERT_EQ(chdir("/"), 0);
}

// A repair reached through a symbolic link rewrites the file it points to and leaves the link
// itself in place.
TEST_F(LogRepair, SymbolicLinkToTheLogStaysALink) {
  const std::string link = temp.path() + "/current.html";
  ASSERT_EQ(symlink(log.c_str(), link.c_str()), 0);
  MakeFile(log, std::string(kHistoryHeader) + Entry("/nowhere/x.html", "gone") + kHistoryFooter);
  LogRepairCounts counts;
  ASSERT_EQ(RepairHistoryLog(link, counts, {}), LogRepairResult::kRepaired);
  struct stat st;
  // lstat does not follow the link, so S_ISLNK shows the path is still a link rather than a
  // replaced regular file.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadAll(log), std::string(kHistoryHeader) + kHistoryFooter);
}

}  // namespace
