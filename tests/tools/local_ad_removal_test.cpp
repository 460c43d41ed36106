/*
 * Tests RemoveLocalAds, which edits saved files below a top directory by applying ad-removal
 * rules. Each rule has seven semicolon-separated fields: a server name, a start marker and its
 * flag, an end marker and its flag, then two flags that remove text before "<html>" and after the
 * first closing "</html>". Only files whose names match the pattern, in directories of the rule's
 * server, are changed. The results are checked against a Snapshot of every regular file. That
 * snapshot walk is written here so that it does not depend on the walk of the code under test.
 */
#include "tools/local_ad_removal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/temp_dir.h"
#include "tools/tree_fixture.h"

namespace {

using tree_fixture::MakeFile;
using tree_fixture::ReadAll;

using Tree = std::map<std::string, std::string>;  // path below the top -> bytes

// Every plain file below `dir`, read back independently of the code under
// test's walk.
void Snapshot(const std::string& top, const std::string& rel, Tree& tree) {
  std::vector<platform::fs::DirEntry> entries;
  ASSERT_TRUE(platform::fs::ListDirectory(top + "/" + rel, entries));
  for (const auto& entry : entries) {
    const std::string name = rel.empty() ? entry.name : rel + "/" + entry.name;
    // Links are not followed, so a link that loops back to the top cannot recurse forever and a
    // linked file is not read twice.
    if (entry.isSymlink) continue;
    if (entry.isDirectory) {
      Snapshot(top, name, tree);
    } else if (platform::fs::IsRegularFile(top + "/" + name)) {
      tree[name] = ReadAll(top + "/" + name);
    }
  }
}

Tree Snapshot(const std::string& top) {
  Tree tree;
  Snapshot(top, "", tree);
  return tree;
}

const std::string kAdPage =
    "<html><body>A<!-- ad start -->AD<a href=\"x\"><!-- ad end -->B</body></html>";
const std::string kCleanPage = "<html><body>AB</body></html>";
// Server "ads.com" with both markers and their flags 1, and the html-boundary flags 0.
const std::string kAdRule = "ads.com;ad start;1;ad end;1;0;0;";

class LocalAds : public ::testing::Test {
 protected:
  void SetUp() override {
    top = temp.path();
    MakeFile(top + "/www.ads.com/index.html", kAdPage);
    MakeFile(top + "/www.ads.com/sub/page.htm", kAdPage);
    MakeFile(top + "/www.ads.com/sub/readme", kAdPage);  // no extension
    MakeFile(top + "/www.ads.com/sub/style.css", kAdPage);
    MakeFile(top + "/other.org/index.html", kAdPage);
  }

  LocalAdRemovalResult Run(const std::vector<std::string>& rules,
                           const std::string& pattern = "*.*htm*") {
    // The empty last argument is the stop callback; the StopRequest test shows that a callback
    // returning false cancels.
    return RemoveLocalAds(top, pattern, rules, counts, {});
  }

  TempDir temp;
  std::string top;
  LocalAdRemovalCounts counts;
};

TEST_F(LocalAds, RuleChangesOnlyMatchingFilesBelowItsServer) {
  Tree expected = Snapshot(top);
  expected["www.ads.com/index.html"] = kCleanPage;
  expected["www.ads.com/sub/page.htm"] = kCleanPage;
  ASSERT_EQ(Run({kAdRule}), LocalAdRemovalResult::kDone);
  EXPECT_EQ(Snapshot(top), expected);
  EXPECT_EQ(counts.filesChanged, 2);
  EXPECT_EQ(counts.filesSkipped, 0);
}

TEST_F(LocalAds, PatternChoosesTheFiles) {
  const struct {
    std::string pattern;
    std::vector<std::string> cleaned;
  } cases[] = {
      {"*.*htm*", {"www.ads.com/index.html", "www.ads.com/sub/page.htm"}},
      // "*.*" is every file, as the dialog's hint says; names without a dot too.
      {"*.*",
       {"www.ads.com/index.html", "www.ads.com/sub/page.htm", "www.ads.com/sub/readme",
        "www.ads.com/sub/style.css"}},
      {"*",
       {"www.ads.com/index.html", "www.ads.com/sub/page.htm", "www.ads.com/sub/readme",
        "www.ads.com/sub/style.css"}},
      {"page.htm", {"www.ads.com/sub/page.htm"}},
      {"*.HTML", {"www.ads.com/index.html"}},  // case does not matter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Rewrites every page so that each pattern starts from the uncut ad page.
    SetUp();  // a fresh copy of every page
    Tree expected = Snapshot(top);
    for (const std::string& name : c.cleaned) expected[name] = kCleanPage;
    ASSERT_EQ(Run({kAdRule}, c.pattern), LocalAdRemovalResult::kDone);
    EXPECT_EQ(Snapshot(top), expected);
  }
}

// With markers flagged 0, the cut runs from the start marker through the end marker inclusive.
// Running "[1" first removes "[1 2] 1]", leaving no "2]" for the second rule; running "[2" first
// removes "[2 [1 2]", leaving no "[1".
TEST_F(LocalAds, RulesApplyOneAfterAnotherInListOrder) {
  // "[1" .. "1]" inside "[2" .. "2]": whichever rule runs first decides.
  const std::string page = "x[2 [1 2] 1]y";
  MakeFile(top + "/other.org/index.html", page);
  const std::string one = "other.org;[1;0;1];0;0;0;";
  const std::string two = "other.org;[2;0;2];0;0;0;";
  ASSERT_EQ(Run({one, two}), LocalAdRemovalResult::kDone);
  EXPECT_EQ(ReadAll(top + "/other.org/index.html"), "x[2 y");

  MakeFile(top + "/other.org/index.html", page);
  ASSERT_EQ(Run({two, one}), LocalAdRemovalResult::kDone);
  EXPECT_EQ(ReadAll(top + "/other.org/index.html"), "x 1]y");
}

TEST_F(LocalAds, RuleKindsAndEscapes) {
  const struct {
    const char* name;
    std::string rule;
    std::string before;
    std::string after;
  } cases[] = {
      {"before html", ";;0;;0;1;0", "BANNER<html>x</html>", "<html>x</html>"},
      {"after html", ";;0;;0;0;1", "<html>x</html>TAIL<html>y</html>", "<html>x</html>"},
      {"plain markers", ";<center>AD;0;</center>;0;0;0", "a<CENTER>ad</center>b", "ab"},
      // Unlike during a crawl, "\t" stays two characters here: it does not
      // match a TAB, only a backslash and a "t".
      {"tab escape kept", ";<b>\\t;0;</b>;0;0;0", "a<b>\tx</b>b", "a<b>\tx</b>b"},
      {"tab escape literal", ";<b>\\t;0;</b>;0;0;0", "a<b>\\tx</b>b", "ab"},
      {"line break escape", ";<i>\\r\\n;0;</i>;0;0;0", "a<i>\r\nx</i>b", "ab"},
      {"other server", "elsewhere.net;a;0;b;0;0;0", "xaxbx", "xaxbx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeFile(top + "/other.org/index.html", c.before);
    ASSERT_EQ(Run({c.rule}), LocalAdRemovalResult::kDone);
    // Each case rewrites the page, so the cases do not depend on one another.
    EXPECT_EQ(ReadAll(top + "/other.org/index.html"), c.after);
  }
}

TEST_F(LocalAds, UnreadableFilesAndLinkLoopsAreSafe) {
  // A FIFO and a dangling link both match the pattern but cannot be read as files, and the loop
  // link points back at the top directory.
  ASSERT_EQ(mkfifo((top + "/www.ads.com/pipe.html").c_str(), 0600), 0);
  ASSERT_EQ(symlink((top + "/gone.html").c_str(), (top + "/www.ads.com/dangling.html").c_str()), 0);
  ASSERT_EQ(symlink(top.c_str(), (top + "/www.ads.com/sub/loop").c_str()), 0);
  Tree expected = Snapshot(top);
  expected["www.ads.com/index.html"] = kCleanPage;
  expected["www.ads.com/sub/page.htm"] = kCleanPage;
  ASSERT_EQ(Run({kAdRule}), LocalAdRemovalResult::kDone);
  EXPECT_EQ(Snapshot(top), expected);
  EXPECT_EQ(counts.filesChanged, 2);  // each file once, though the loop leads back
  // filesSkipped counts the two matching entries that could not be processed; the loop adds
  // nothing to either count.
  EXPECT_EQ(counts.filesSkipped, 2);  // the FIFO and the dangling link
}

TEST_F(LocalAds, SymbolicLinkedPageIsEditedThroughTheLink) {
  const std::string target = top + "/other.org/index.html";
  const std::string link = top + "/www.ads.com/linked.html";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(Run({kAdRule}), LocalAdRemovalResult::kDone);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The link stays a link and the file it points to is cut. kAdRule names ads.com, so the rule is
  // chosen by where the link sits, not by where the target lives.
  EXPECT_EQ(ReadAll(target), kCleanPage);
}

TEST_F(LocalAds, BadInputChangesNothing) {
  const Tree before = Snapshot(top);
  // An empty pattern is refused, and so are a missing top and a top that is a plain file.
  EXPECT_EQ(Run({kAdRule}, ""), LocalAdRemovalResult::kPatternEmpty);
  EXPECT_EQ(RemoveLocalAds(top + "/none", "*.*htm*", {kAdRule}, counts, {}),
            LocalAdRemovalResult::kDirectoryMissing);
  EXPECT_EQ(RemoveLocalAds(top + "/other.org/index.html", "*", {kAdRule}, counts, {}),
            LocalAdRemovalResult::kDirectoryMissing);
  EXPECT_EQ(Snapshot(top), before);
}

TEST_F(LocalAds, StopRequestEndsTheWalk) {
  const Tree before = Snapshot(top);
  EXPECT_EQ(
      RemoveLocalAds(top, "*.*htm*", {kAdRule}, counts, [](std::string_view) { return false; }),
      LocalAdRemovalResult::kCancelled);
  EXPECT_EQ(Snapshot(top), before);  // stopped at the first entry, before any file
}

}  // namespace
