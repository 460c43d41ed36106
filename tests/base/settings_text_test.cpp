/*
 * Checks SettingsText, which reads and writes key=value lines and key{ ... } blocks in CR LF text.
 * The shared kProfile holds the hard cases: a block whose body contains a line shaped like a later
 * key, values padded with blanks, numbers that are not digits, too large or meant as unsigned, and
 * a final value with no line end. The scalar readers leave their target alone when a key is
 * missing or unusable, so each row starts from a sentinel. Writer output is compared byte for byte
 * and then read back. The file tests go through TempDirTest's raw helpers.
 */
#include "base/settings_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Form = SettingsText::Form;
using namespace std::string_literals;

// A profile fragment as the writer lays it out, with a URL text block near
// the top that happens to hold a line looking like a later key.
const std::string kProfile =
    "s_Directory=C:\\\x95\\\x8e\x9a\\\r\n"  // a Shift_JIS path ending in "\"
    "s_Tab_URL{\r\n"
    "http://a.jp/\r\n"
    "n_Depth=7\r\n"
    "}\r\n"
    "b_CM_Delete=1\r\n"
    "n_Depth=3\r\n"
    "s_UserAgent=  Mozilla/4.7 [ja] (Win98; I) \t\r\n"
    "s_Empty=\r\n"
    "s_Blanks= \t \r\n"
    "n_Letters=abc\r\n"
    "n_Lead=12abc\r\n"
    "n_Negative= -5\r\n"
    "n_Huge=99999999999\r\n"
    "nAutoStartTime=4294967295\r\n"
    "n_Word=-1\r\n"
    "n_Default=16777216\r\n"
    "l_BanList{\r\n"
    "*.cgi\r\n"
    "   \r\n"
    "  http://ad.jp/*  \r\n"
    "}\r\n"
    "\r\n"
    "l_Empty{\r\n"
    "}\r\n"
    "s_Last=no line end";

// Scalar values lose leading and trailing spaces and tabs; an empty or all-blank value, a missing
// key, or a value with no CR LF after it keeps the target. A Block value is the lines between the
// braces joined by CR LF, with no final CR LF, and a key-like line in it is kept as text.
TEST(SettingsTextTest, GetStringCases) {
  const SettingsText text(kProfile);
  struct Row {
    const char* key;
    Form form;
    std::string expected;  // "<kept>" when the target keeps its value
  };
  const std::vector<Row> rows = {
      {"s_Directory", Form::Scalar, "C:\\\x95\\\x8e\x9a\\"},
      {"s_UserAgent", Form::Scalar, "Mozilla/4.7 [ja] (Win98; I)"},
      {"s_Tab_URL", Form::Block, "http://a.jp/\r\nn_Depth=7"},
      {"s_Empty", Form::Scalar, "<kept>"},
      {"s_Blanks", Form::Scalar, "<kept>"},
      {"s_Missing", Form::Scalar, "<kept>"},
      {"s_Last", Form::Scalar, "<kept>"},  // no CR LF after the value
      {"l_Empty", Form::Block, "<kept>"},
      {"b_CM_Delete", Form::Scalar, "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    std::string target = "<kept>";
    // The target is reset to the sentinel for each row, so a kept value shows as "<kept>".
    text.GetString(row.key, target, row.form);
    EXPECT_EQ(target, row.expected);
  }
}

// The first "key=" in the whole text wins, even inside a block. Leading digits are read up to the
// first other character, and text with no digits reads as 0. A result outside min..max, or an
// empty value, keeps the target.
TEST(SettingsTextTest, GetIntCases) {
  const SettingsText text(kProfile);
  struct Row {
    const char* key;
    int min;
    int max;
    int expected;  // 99 when the target keeps its value
  };
  const std::vector<Row> rows = {
      // The line inside the s_Tab_URL block comes first and wins.
      {"n_Depth", 0, 100, 7},
      {"b_CM_Delete", 0, 1, 1},
      {"n_Letters", 0, 100, 0},  // no digits read as 0, which is in range
      {"n_Letters", 1, 100, 99},
      {"n_Lead", 0, 100, 12},
      {"n_Negative", -10, 10, -5},
      {"n_Negative", 0, 10, 99},
      {"n_Huge", INT_MIN, INT_MAX, 99},  // beyond 32 bits: out of any range
      {"s_Empty", 0, 100, 99},
      {"s_Empty", INT_MIN, INT_MAX, 99},  // min - 1 does not wrap into range
      {"s_Missing", -1000, 1000, 99},
      {"s_Last", 0, 1000, 99},
      {"n_Default", 0, 100, 99},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.min) + ".." +
                 std::to_string(row.max));
    // 99 lies inside several of the ranges, so these rows tell a kept value from a parsed one only
    // because the text never holds 99.
    int target = 99;
    text.GetInt(row.key, target, row.min, row.max);
    EXPECT_EQ(target, row.expected);
  }
}

// The value is read as unsigned 32 bits and stored as that bit pattern in an int, with max
// compared unsigned; for example, n_Word=-1 reads as 4294967295, passes max UINT32_MAX and is
// stored as -1.
TEST(SettingsTextTest, GetUIntCases) {
  const SettingsText text(kProfile);
  struct Row {
    const char* key;
    uint32_t max;
    int expected;  // 99 when the target keeps its value
  };
  const std::vector<Row> rows = {
      {"nAutoStartTime", UINT32_MAX, -1},  // unsigned spelling, same 32 bits
      {"n_Word", UINT32_MAX, -1},
      {"n_Default", UINT32_MAX, 16777216},
      {"n_Word", 100, 99},  // -1 is 4294967295 when compared unsigned
      {"n_Lead", 100, 12},
      {"n_Huge", UINT32_MAX, -1},  // saturates at 4294967295
      {"n_Huge", 100, 99},
      {"n_Letters", 100, 0},
      {"s_Empty", UINT32_MAX, 99},
      {"s_Missing", UINT32_MAX, 99},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " max " + std::to_string(row.max));
    int target = 99;
    text.GetUInt(row.key, target, row.max);
    EXPECT_EQ(target, row.expected);
  }
}

// GetList replaces the whole list: elements are trimmed, blank lines are skipped, and an empty
// block or a missing key leaves the list empty.
TEST(SettingsTextTest, GetListCases) {
  const SettingsText text(kProfile);
  std::vector<std::string> list = {"stale"};
  // The stale element is gone, the blank line is dropped, and the padded URL is trimmed.
  text.GetList("l_BanList", list);
  EXPECT_THAT(list, ElementsAre("*.cgi", "http://ad.jp/*"));
  text.GetList("l_Empty", list);
  EXPECT_THAT(list, IsEmpty());
  list = {"stale"};
  text.GetList("l_Missing", list);
  EXPECT_THAT(list, IsEmpty());
}

// With LF-only line ends the scalar is not found, since a scalar value needs CR LF after it, while
// the block reader still splits on LF and trims each element.
TEST(SettingsTextTest, LfOnlyTextLosesScalarsButKeepsLists) {
  const SettingsText text("n_Depth=3\nl_List{\nx\n y \n}\n");
  int depth = 10;
  text.GetInt("n_Depth", depth, 0, 100);
  EXPECT_EQ(depth, 10);
  std::vector<std::string> list;
  text.GetList("l_List", list);
  EXPECT_THAT(list, ElementsAre("x", "y"));
}

// PutList writes its elements verbatim, so an element holding "}" closes the block early on
// reading, and the text after the brace reads as an n_Depth line ahead of the real n_Depth=9.
TEST(SettingsTextTest, BraceInsideAListEndsTheBlock) {
  SettingsText text;
  text.PutList("l_List", {"a", "b}n_Depth=5", "c"});
  text.PutInt("n_Depth", 9);
  std::vector<std::string> list;
  text.GetList("l_List", list);
  EXPECT_THAT(list, ElementsAre("a", "b"));
  // The rest of the cut line is still text, and here it holds a key.
  int depth = 0;
  text.GetInt("n_Depth", depth, 0, 100);
  EXPECT_EQ(depth, 5);
}

// Scalar writes key=value CR LF; Block writes key{, the body and } on their own CR LF lines, so an
// empty body still leaves one blank line. PutInt writes signed decimal, PutList writes one line
// per element, empty ones included, and AppendLine adds CR LF.
TEST(SettingsTextTest, WritersProduceExactBytes) {
  SettingsText text;
  text.PutString("s_Directory", "C:\\\x95\\", Form::Scalar);
  text.PutString("s_Tab_URL", "http://a/\r\nhttp://b/", Form::Block);
  text.PutString("s_Tab_Empty", "", Form::Block);
  text.AppendBlankLine();
  text.PutInt("n_Depth", -3);
  text.PutInt("n_Min", INT_MIN);
  text.PutList("l_List", {"x", "", "y"});
  text.PutList("l_None", {});
  text.AppendLine("tail");
  EXPECT_EQ(text.text(),
            "s_Directory=C:\\\x95\\\r\n"
            "s_Tab_URL{\r\nhttp://a/\r\nhttp://b/\r\n}\r\n"
            "s_Tab_Empty{\r\n\r\n}\r\n"
            "\r\n"
            "n_Depth=-3\r\n"
            "n_Min=-2147483648\r\n"
            "l_List{\r\nx\r\n\r\ny\r\n}\r\n"
            "l_None{\r\n}\r\n"
            "tail\r\n");

  // Reading back: the empty block string and the empty element are lost.
  std::string tab = "kept";
  // The blank body line is skipped on reading, so the block reads as empty and the target keeps
  // its value.
  text.GetString("s_Tab_Empty", tab, Form::Block);
  EXPECT_EQ(tab, "kept");
  std::vector<std::string> list;
  text.GetList("l_List", list);
  EXPECT_THAT(list, ElementsAre("x", "y"));
  std::string dir;
  text.GetString("s_Directory", dir, Form::Scalar);
  EXPECT_EQ(dir, "C:\\\x95\\");
}

// Contains is a case-sensitive substring test; Between returns the text from the first start
// marker up to the next end marker, and "" when either marker is missing.
TEST(SettingsTextTest, ContainsAndBetween) {
  const SettingsText text("a=1\r\nB=2\r\n");
  EXPECT_TRUE(text.Contains("B=2"));
  EXPECT_FALSE(text.Contains("b=2"));  // case-sensitive
  EXPECT_EQ(text.Between("B=", "\r\n"), "2");
  EXPECT_EQ(text.Between("a=", "\r\n"), "1");
  EXPECT_EQ(text.Between("c=", "\r\n"), "");
  EXPECT_EQ(text.Between("B=", "zz"), "");
}

class SettingsTextFileTest : public TempDirTest {};

// Save writes text() unchanged, and Load replaces the old text with the file's bytes, double-byte
// values included.
TEST_F(SettingsTextFileTest, SaveAndLoadKeepBytes) {
  SettingsText out;
  out.PutString("s_HPTitle", "\x83\x7a\x81\x5b\x83\x80", Form::Scalar);  // ホーム
  out.PutList("l_ini_list", {"default.ini/default"});
  ASSERT_TRUE(out.Save(Path("default.ini")));
  EXPECT_EQ(ReadRaw(Path("default.ini")), out.text());

  SettingsText in("old");
  ASSERT_TRUE(in.Load(Path("default.ini")));
  EXPECT_EQ(in.text(), out.text());
  std::string title;
  in.GetString("s_HPTitle", title, Form::Scalar);
  EXPECT_EQ(title, "\x83\x7a\x81\x5b\x83\x80");
}

// Load keeps only the bytes before the first NUL, keeps the previous text when the file is
// missing, and succeeds with empty text on an empty file; Save fails when the directory does not
// exist.
TEST_F(SettingsTextFileTest, LoadStopsAtNulAndFailsOnMissingFile) {
  WriteRaw(Path("nul.ini"), "n_Depth=3\r\n\0n_Wait=5\r\n"s);
  SettingsText text("old");
  ASSERT_TRUE(text.Load(Path("nul.ini")));
  EXPECT_EQ(text.text(), "n_Depth=3\r\n");

  EXPECT_FALSE(text.Load(Path("missing.ini")));
  EXPECT_EQ(text.text(), "n_Depth=3\r\n");

  WriteRaw(Path("empty.ini"), "");
  EXPECT_TRUE(text.Load(Path("empty.ini")));
  EXPECT_EQ(text.text(), "");

  EXPECT_FALSE(SettingsText("x").Save(Path("no/such/dir.ini")));
}

}  // namespace
