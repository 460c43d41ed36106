#include "tools/reference_html.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/temp_dir.h"
#include "tools/tree_fixture.h"
#include "web/history_log.h"

namespace {

using tree_fixture::DayStamp;
using tree_fixture::MakeDir;
using tree_fixture::MakeFile;
using tree_fixture::ReadAll;

std::string Page(const std::string& title) {
  return "<html><head><title>" + title + "</title></head><body>x</body></html>";
}

// One index line, written out by hand: relative link, title, full path as
// the page URL (red for page names).
std::string Line(int day, const std::string& top, const std::string& rel, const std::string& title,
                 bool red = true) {
  const std::string url = top + "/" + rel;
  return DayStamp(day) + " : <a href=\"" + rel + "\">" + title +
         "</a> : " + (red ? "<font color=red>" + url + "</font>" : url) + "<br>\r\n";
}

std::string Index(const std::vector<std::string>& lines) {
  std::string page = kHistoryHeader;
  for (const std::string& line : lines) page += line;
  return page + kHistoryFooter;
}

// a/ holds an entry page, a second match and a deeper site; b/ holds two
// matches of different priority; the top holds nothing that matches.
class ReferenceTree : public ::testing::Test {
 protected:
  void SetUp() override {
    top = temp.path();
    MakeFile(top + "/notes.txt", "plain", 9);
    MakeFile(top + "/a/index.html", Page("Site A"), 2);
    MakeFile(top + "/a/menu.htm", Page("Menu A"), 3);
    MakeFile(top + "/a/deep/index.html", Page("Deep"), 1);
    MakeFile(top + "/b/home.html", Page("Home B"), 5);
    MakeFile(top + "/b/main_frame.html", "<html>no title</html>", 4);
    MakeFile(top + "/b/pic.gif", "GIF89a", 6);
  }

  TempDir temp;
  std::string top;
};

TEST_F(ReferenceTree, WithoutPruneListsEveryMatchOnceOldestFirst) {
  std::string out;
  ASSERT_EQ(BuildReferenceHtml(top, DefaultIndexPatterns(), false, out, {}),
            ReferenceHtmlResult::kWritten);
  EXPECT_EQ(out, top + "/Log.html");
  // main_frame.html matches three patterns and index.html two; each is
  // listed once. A page without a title is named after its directory.
  EXPECT_EQ(ReadAll(out), Index({
                              Line(1, top, "a/deep/index.html", "Deep"),
                              Line(2, top, "a/index.html", "Site A"),
                              Line(3, top, "a/menu.htm", "Menu A"),
                              Line(4, top, "b/main_frame.html", "b"),
                              Line(5, top, "b/home.html", "Home B"),
                          }));
}

TEST_F(ReferenceTree, PruneTakesTheFirstPatternsMatchAndSkipsWhatIsBelow) {
  std::string out;
  ASSERT_EQ(BuildReferenceHtml(top, DefaultIndexPatterns(), true, out, {}),
            ReferenceHtmlResult::kWritten);
  // a/: index.html wins, so neither menu.htm nor deep/ is looked at.
  // b/: "*frame*htm*" comes before "*home*htm*" in the list, although
  // home.html comes first in the listing.
  EXPECT_EQ(ReadAll(out), Index({
                              Line(2, top, "a/index.html", "Site A"),
                              Line(4, top, "b/main_frame.html", "b"),
                          }));
}

TEST_F(ReferenceTree, SecondRunGetsACounterAndListsTheFirstIndex) {
  std::string first;
  std::string second;
  const std::vector<std::string> all = {"*.*"};
  ASSERT_EQ(BuildReferenceHtml(top + "/b", all, false, first, {}), ReferenceHtmlResult::kWritten);
  const std::string firstBytes = ReadAll(first);
  ASSERT_EQ(BuildReferenceHtml(top + "/b/", all, false, second, {}), ReferenceHtmlResult::kWritten);
  EXPECT_EQ(first, top + "/b/Log.html");
  EXPECT_EQ(second, top + "/b/Log1.html");
  EXPECT_EQ(ReadAll(first), firstBytes);  // the first index is left alone

  const std::string b = top + "/b";
  EXPECT_EQ(firstBytes, Index({
                            Line(4, b, "main_frame.html", "b"),
                            Line(5, b, "home.html", "Home B"),
                            Line(6, b, "pic.gif", "b", false),
                        }));
  const std::string secondBytes = ReadAll(second);
  EXPECT_NE(secondBytes.find("<a href=\"Log.html\">"), std::string::npos);
  EXPECT_EQ(secondBytes.find("Log1.html"), std::string::npos);
}

// Titles and names in the index are text, never markup.
TEST(ReferenceHtml, TitlesAndNamesAreEscaped) {
  TempDir temp;
  const std::string top = temp.path();
  MakeFile(top + "/x/index.html", Page("<img src=x onerror=alert(1)>"), 1);
  MakeFile(top + "/y\"<b>/index.html", Page("Y"), 2);
  std::string out;
  ASSERT_EQ(BuildReferenceHtml(top, {"index.*htm*"}, false, out, {}),
            ReferenceHtmlResult::kWritten);
  const std::string page = ReadAll(out);
  EXPECT_EQ(page.find("<img"), std::string::npos) << page;
  EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
  EXPECT_NE(page.find(">&lt;img src=x onerror=alert(1)&gt;</a>"), std::string::npos) << page;
  EXPECT_NE(page.find("<a href=\"y&quot;&lt;b&gt;/index.html\">Y</a>"), std::string::npos) << page;
}

TEST_F(ReferenceTree, NoPatternsGiveHeaderAndFooterOnly) {
  std::string out;
  ASSERT_EQ(BuildReferenceHtml(top, {}, false, out, {}), ReferenceHtmlResult::kWritten);
  EXPECT_EQ(ReadAll(out), Index({}));
}

TEST_F(ReferenceTree, MissingDirectoryWritesNothing) {
  for (const std::string& dir : {top + "/none", top + "/notes.txt", std::string()}) {
    SCOPED_TRACE(dir);
    std::string out = "stale";
    EXPECT_EQ(BuildReferenceHtml(dir, DefaultIndexPatterns(), false, out, {}),
              ReferenceHtmlResult::kDirectoryMissing);
    EXPECT_TRUE(out.empty());
  }
  std::vector<platform::fs::DirEntry> entries;
  ASSERT_TRUE(platform::fs::ListDirectory(top, entries));
  EXPECT_EQ(entries.size(), 3u);  // notes.txt, a, b: no index was written
}

TEST_F(ReferenceTree, CancelWritesNothing) {
  std::string out;
  int calls = 0;
  EXPECT_EQ(BuildReferenceHtml(top, DefaultIndexPatterns(), false, out,
                               [&calls](std::string_view) { return ++calls < 2; }),
            ReferenceHtmlResult::kCancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(platform::fs::Exists(top + "/Log.html"));
}

TEST_F(ReferenceTree, LinkLoopsAndSpecialFilesAreWalkedSafely) {
  // A link back to the top, a second way into a/, a FIFO and a dangling
  // link that match the pattern: reading either would hang or fail.
  ASSERT_EQ(symlink(top.c_str(), (top + "/a/deep/up").c_str()), 0);
  ASSERT_EQ(symlink((top + "/a").c_str(), (top + "/b/again").c_str()), 0);
  ASSERT_EQ(mkfifo((top + "/b/pipe.html").c_str(), 0600), 0);
  ASSERT_EQ(symlink((top + "/gone.html").c_str(), (top + "/b/dangling.html").c_str()), 0);

  std::vector<std::string> lines;
  ASSERT_TRUE(CollectReferenceLines(top + "/", {"*.htm*"}, false, lines, {}));
  std::vector<std::string> links;
  for (const std::string& line : lines) {
    const size_t open = line.find("href=\"") + 6;
    links.push_back(line.substr(open, line.find('"', open) - open));
  }
  EXPECT_EQ(links, (std::vector<std::string>{"a/deep/index.html", "a/index.html", "a/menu.htm",
                                             "b/main_frame.html", "b/home.html"}));
}

TEST(ReferencePatterns, AddButtonAppendsMissingDefaultsOnTheirOwnLines) {
  const std::string all =
      "index.*htm*\n*frame*htm*\n*top*htm*\n*main*htm*\n*title*htm*\n*home*htm*\nmenu.*htm*\n"
      "*index*htm*\n";
  const struct {
    const char* name;
    std::string text;
    std::string eol;
    std::string expected;
  } cases[] = {
      {"empty", "", "\n", all},
      {"all present", all, "\n", all},
      {"some present, CR LF", "*home*htm*\r\nindex.*htm*\r\n", "\r\n",
       "*home*htm*\r\nindex.*htm*\r\n*frame*htm*\r\n*top*htm*\r\n*main*htm*\r\n*title*htm*\r\n"
       "menu.*htm*\r\n*index*htm*\r\n"},
      {"last line without end", "*.gif", "\n", "*.gif\n" + all},
      {"containing text is not the line", "xindex.*htm*\n", "\n", "xindex.*htm*\n" + all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AppendDefaultIndexPatterns(c.text, c.eol), c.expected);
  }
}

}  // namespace
