/*
 * Tests the list-file text that holds a crawl's queue. It covers formatting and parsing, and
 * loading and saving through a real directory. The file has tagged single values (TAB_URL,
 * TMP_SAVE_DIR, ST_SERVER, ST_WEBDIR, ST_DIRDIP) and a URL_LIST block. Each line of that block is
 * an entry of URL, referrer and two integers, joined by commas. FormatUrlList writes CRLF lines
 * and escapes commas inside the URL and the referrer as "%2c", and ParseUrlList reverses this. Its
 * parsing is lenient: tags match in any letter case, integers are read from their leading digits,
 * and an entry line that does not parse is dropped without failing the rest.
 */
#include "settings/url_list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/temp_dir.h"

namespace {

// Wraps the given entry lines in a minimal list text: a TAB_URL value and the URL_LIST block, each
// line ending in CRLF.
std::string ListText(const std::vector<std::string>& entryLines) {
  std::string text = "<TAB_URL>http://a.example/</TAB_URL>\r\n<URL_LIST>\r\n";
  for (const std::string& line : entryLines) text += line + "\r\n";
  return text + "</URL_LIST>\r\n";
}

// Exercises what the round trip must preserve: a tab value holding a CRLF and a comma, commas in
// the URLs and referrers, an empty referrer and a negative fourth field.
UrlListContents Sample() {
  UrlListContents c;
  c.tabUrl = "http://a.example/\r\nhttp://b.example/x,y.html";
  c.saveDir = "/home/u/mirror/a.example/";
  c.baseUrl = "http://a.example/";
  c.startDir = "http://a.example/dir/";
  c.startDirSlashes = 4;
  c.entries = {
      {"http://a.example/p,1.html", "http://a.example/,ref", 1, 0},
      {"http://b.example/start.html", "", 1, 3},
      {"http://a.example/img.gif", "http://a.example/", 0, 0},
      {"http://c.example/", "", 9, -2},
  };
  return c;
}

TEST(UrlListFileTest, FormatWritesTheDocumentedLines) {
  UrlListContents c;
  c.tabUrl = "http://a.example/";
  c.saveDir = "/m/";
  c.baseUrl = "http://a.example/";
  c.startDir = "http://a.example/d/";
  c.startDirSlashes = -1;
  c.entries = {{"http://a.example/a,b", "http://r,s/", 1, 3}, {"http://x/", "", 0, 0}};
  // The tag lines come in a fixed order, and a negative depth is written as is. An empty referrer
  // leaves two commas side by side.
  EXPECT_EQ(FormatUrlList(c),
            "<TAB_URL>http://a.example/</TAB_URL>\r\n"
            "<TMP_SAVE_DIR>/m/</TMP_SAVE_DIR>\r\n"
            "<ST_SERVER>http://a.example/</ST_SERVER>\r\n"
            "<ST_WEBDIR>http://a.example/d/</ST_WEBDIR>\r\n"
            "<ST_DIRDIP>-1</ST_DIRDIP>\r\n"
            "<URL_LIST>\r\n"
            "http://a.example/a%2cb,http://r%2cs/,1,3\r\n"
            "http://x/,,0,0\r\n"
            "</URL_LIST>\r\n");
}

TEST(UrlListFileTest, RoundTripKeepsCommasAndEmptyReferrers) {
  const UrlListContents original = Sample();
  UrlListContents read;
  // ParseUrlList returns true here because the tags are present; the parsed value must equal the
  // original field for field.
  EXPECT_TRUE(ParseUrlList(FormatUrlList(original), read));
  EXPECT_EQ(read, original);
}

TEST(UrlListFileTest, EntryLinesAreParsedOrSkipped) {
  struct Row {
    const char* name;
    std::string line;
    bool kept;
    ListEntry entry;
  };
  // An entry needs three commas and a non-empty URL and third field. The fourth field may be
  // empty, which reads as 0, and blanks around the line are trimmed. Both integers take their
  // leading digits, and text with no digits gives 0.
  const std::vector<Row> rows = {
      {"plain", "http://a/,http://r/,1,3", true, {"http://a/", "http://r/", 1, 3}},
      {"empty referrer", "http://a/,,1,3", true, {"http://a/", "", 1, 3}},
      {"ends after third comma", "http://a/,r,1,", true, {"http://a/", "r", 1, 0}},
      {"blanks trimmed", "   http://a/,r,1,2   ", true, {"http://a/", "r", 1, 2}},
      {"leading integers", "http://a/,r,7x,12abc", true, {"http://a/", "r", 7, 12}},
      {"not a number is 0", "http://a/,r,-,x", true, {"http://a/", "r", 0, 0}},
      {"escaped commas", "u%2cv,r%2cs,1,0", true, {"u,v", "r,s", 1, 0}},
      {"two commas only", "http://a/,r,1", false, {}},
      {"one comma", "http://a/,r", false, {}},
      {"no comma", "http://a.example/", false, {}},
      {"empty url", ",http://r/,1,0", false, {}},
      {"empty kind", "http://a/,r,,0", false, {}},
      {"four bytes", "a,,1", false, {}},
      {"five bytes", "a,,1,", true, {"a", "", 1, 0}},
      {"blank", "   ", false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UrlListContents read;
    // The return value is not checked; only what lands in the entries matters.
    ParseUrlList(ListText({row.line}), read);
    if (!row.kept) {
      EXPECT_TRUE(read.entries.empty());
      continue;
    }
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0], row.entry);
  }
}

TEST(UrlListFileTest, LfOnlyLinesAndOrderAreKept) {
  UrlListContents read;
  // Bare LF line ends are accepted, the unparsable "bad" line is dropped, and the remaining
  // entries keep their file order.
  ParseUrlList("<URL_LIST>\nhttp://1/,,1,3\nbad\nhttp://2/,r,0,0\n</URL_LIST>", read);
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].url, "http://1/");
  EXPECT_EQ(read.entries[1].url, "http://2/");
}

TEST(UrlListFileTest, TagsAreFoundInAnyLetterCase) {
  UrlListContents read;
  EXPECT_TRUE(
      ParseUrlList("<tab_url>http://t/</Tab_Url>\r\n<tmp_save_dir>/s/</TMP_save_dir>\r\n"
                   "<st_server>http://t/</st_server>\r\n<st_webdir>http://t/d/</st_webdir>\r\n"
                   "<st_dirdip>4</st_dirdip>\r\n<url_list>\r\nhttp://t/a,,1,3\r\n</url_list>\r\n",
                   read));
  EXPECT_EQ(read.tabUrl, "http://t/");
  EXPECT_EQ(read.saveDir, "/s/");
  EXPECT_EQ(read.baseUrl, "http://t/");
  EXPECT_EQ(read.startDir, "http://t/d/");
  EXPECT_EQ(read.startDirSlashes, 4);
  ASSERT_EQ(read.entries.size(), 1u);
}

TEST(UrlListFileTest, EditorTextHoldingTheClosingTagIsCutThere) {
  UrlListContents c = Sample();
  c.tabUrl = "http://a/\r\n</TAB_URL>http://b/";
  UrlListContents read;
  // The closing tag inside the tab value ends that value early, yet the URL_LIST block after it
  // still parses in full.
  ParseUrlList(FormatUrlList(c), read);
  EXPECT_EQ(read.tabUrl, "http://a/\r\n");
  EXPECT_EQ(read.entries, c.entries);
}

TEST(UrlListFileTest, TextWithoutTagsGivesEmptyValues) {
  UrlListContents read = Sample();
  // With no tags the parse returns false, and every field of the passed-in contents is reset, not
  // just left over from Sample.
  EXPECT_FALSE(ParseUrlList("http://a/,,1,3\r\nnothing here\r\n", read));
  EXPECT_EQ(read, UrlListContents{});
}

TEST(UrlListFileTest, DepthIsTheLeadingInteger) {
  struct Row {
    const char* text;
    int depth;
  };
  // The depth is the leading integer of the tag's text: "12abc" gives 12 and "-3" gives -3, while
  // an empty or non-numeric value gives 0.
  for (const Row& row : std::vector<Row>{{"<ST_DIRDIP>12abc</ST_DIRDIP>", 12},
                                         {"<ST_DIRDIP>-3</ST_DIRDIP>", -3},
                                         {"<ST_DIRDIP></ST_DIRDIP>", 0},
                                         {"<ST_DIRDIP>x</ST_DIRDIP>", 0}}) {
    SCOPED_TRACE(row.text);
    UrlListContents read;
    ParseUrlList(row.text, read);
    EXPECT_EQ(read.startDirSlashes, row.depth);
  }
}

class UrlListFileIoTest : public TempDirTest {};

TEST_F(UrlListFileIoTest, SaveAndLoadRoundTrip) {
  const std::string file = path() + "queue.lst";
  ASSERT_TRUE(SaveUrlListFile(file, Sample()));
  // Saving writes the formatted text byte for byte, with no extra header or line-end conversion.
  EXPECT_EQ(ReadFile("queue.lst"), FormatUrlList(Sample()));
  UrlListContents read;
  ASSERT_TRUE(LoadUrlListFile(file, read));
  EXPECT_EQ(read, Sample());
}

TEST_F(UrlListFileIoTest, UnreadableFileChangesNothing) {
  UrlListContents contents = Sample();
  // A failed load returns false before touching the output, so the earlier contents stay.
  EXPECT_FALSE(LoadUrlListFile(path() + "missing.lst", contents));
  EXPECT_EQ(contents, Sample());
}

TEST_F(UrlListFileIoTest, SaveIntoAMissingDirectoryFails) {
  // Saving does not create missing parent directories.
  EXPECT_FALSE(SaveUrlListFile(path() + "no/such/dir/queue.lst", Sample()));
}

}  // namespace
