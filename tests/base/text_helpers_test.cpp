/*
 * Checks the free text helpers: wildcard matching, field and line splitting, marker search, list
 * lookups, directory parts, character counts, random ranges, Base64, integer parsing, sorted-list
 * insertion points, ASCII folding, byte-set search and slash collapsing. Most tests are tables of
 * rows, each traced by its input. Some rows fix how double-byte text is treated: WildcardMatch and
 * FindAnyByte work on plain bytes, while CountChar does not count a byte that follows a lead byte.
 */
#include "base/text_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// '*' matches any run of bytes, the empty run included, '?' matches exactly one byte, the whole
// text must be consumed, and letters are compared exactly.
TEST(WildcardMatchTest, Cases) {
  struct Row {
    const char* pattern;
    std::string text;
    bool expected;
  };
  const std::vector<Row> rows = {
      {"*.cgi", "a.cgi", true},
      {"*.cgi", "a.cgi?x", false},
      {"?", "", false},
      {"?", "a", true},
      {"?", "ab", false},
      {"*", "", true},
      {"", "", true},
      {"", "a", false},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbYcZ", false},
      {"*ab", "aab", true},
      {"**a", "ba", true},
      {"a?c", "abc", true},
      {"http://*.example.com/*", "http://www.example.com/x/y.html", true},
      {"*.CGI", "a.cgi", false},         // case-sensitive
      {"*\x82\xa0", "x\x82\xa0", true},  // double-byte text as bytes
      {"??", "\x82\xa0", true},          // "?" is one byte
      {"a*", "a", true},
      {"*a*", "bbb", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pattern) + " vs " + row.text);
    EXPECT_EQ(WildcardMatch(row.pattern, row.text), row.expected);
  }
}

TEST(WildcardMatchTest, ManyStarsAgainstLongTextStayFast) {
  // A recursive matcher takes exponential time here.
  const std::string text(20000, 'a');
  EXPECT_FALSE(WildcardMatch("*a*a*a*a*a*a*a*a*a*a*b", text));
  // Ending in "*", the same ten stars succeed against the same 20000 bytes, so the matcher must
  // also stay fast when the answer is true.
  EXPECT_TRUE(WildcardMatch("*a*a*a*a*a*a*a*a*a*a*", text));
}

// TakeField returns the text before the first ';' and removes that text and the ';' from its
// argument; with no ';' it takes everything and leaves "".
TEST(TakeFieldTest, Cases) {
  struct Row {
    std::string text;
    std::string field;
    std::string rest;
  };
  const std::vector<Row> rows = {
      {"a;b;c", "a", "b;c"}, {"abc", "abc", ""}, {";x", "", "x"}, {"x;", "x", ""}, {"", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string text = row.text;
    EXPECT_EQ(TakeField(text), row.field);
    EXPECT_EQ(text, row.rest);
  }
}

// Lines split on LF with a CR before it dropped, only spaces are trimmed, and lines left empty are
// omitted.
TEST(SplitLinesTest, Cases) {
  EXPECT_THAT(SplitLines("a\r\nb\r\n"), ElementsAre("a", "b"));
  EXPECT_THAT(SplitLines("  a  \nb"), ElementsAre("a", "b"));
  EXPECT_THAT(SplitLines("url \r\n\r\n   \r\nlast"), ElementsAre("url", "last"));
  EXPECT_THAT(SplitLines("\ttab\t"), ElementsAre("\ttab\t"));  // only spaces are trimmed
  EXPECT_THAT(SplitLines(""), IsEmpty());
  EXPECT_THAT(SplitLines("\n\n"), IsEmpty());
}

// The markers are matched ignoring ASCII case, and the end is searched only after the start, so an
// end that appears only before the start gives "".
TEST(TextBetweenTest, Cases) {
  struct Row {
    const char* name;
    std::string text;
    std::string start;
    std::string end;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"folded markers", "<TITLE>Home</Title>", "<title>", "</TITLE>", "Home"},
      {"first start, next end", "[a][b]", "[", "]", "a"},
      {"missing start", "abc", "<", ">", ""},
      {"missing end", "<abc", "<", ">", ""},
      {"end only before start", "></x<", "<", ">", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextBetween(row.text, row.start, row.end), row.expected);
  }
}

// Only a whole, exact, case-sensitive element matches, so a prefix of an element is not found and
// an empty key is never found.
TEST(SmallHelpersTest, ListContains) {
  const std::vector<std::string> list = {"http://a/", "", "x"};
  EXPECT_TRUE(ListContains("x", list));
  EXPECT_FALSE(ListContains("X", list));
  EXPECT_FALSE(ListContains("http://a", list));
  EXPECT_FALSE(ListContains("", list));  // never, even when the list holds one
}

// Each keeps everything up to and including the last '/', and gives "" when there is none.
TEST(SmallHelpersTest, Directories) {
  EXPECT_EQ(UrlDirectory("http://a.jp/b/c.html"), "http://a.jp/b/");
  EXPECT_EQ(UrlDirectory("http://a.jp/"), "http://a.jp/");
  EXPECT_EQ(UrlDirectory("noslash"), "");
  EXPECT_EQ(PathDirectory("/home/u/\x95\\/x.html"), "/home/u/\x95\\/");
  EXPECT_EQ(PathDirectory("x.html"), "");
}

TEST(SmallHelpersTest, CountChar) {
  EXPECT_EQ(CountChar('/', "http://a/b/"), 4);
  EXPECT_EQ(CountChar('\\', "\x95\\\\"), 1);  // the first "\" is a second byte
  EXPECT_EQ(CountChar('a', ""), 0);
}

// The bounds may come in either order, and the result stays in the closed range even across
// INT_MIN..INT_MAX, whose width does not fit in an int.
TEST(SmallHelpersTest, RandomBetweenStaysInTheClosedRange) {
  struct Row {
    int a;
    int b;
  };
  const std::vector<Row> rows = {{5, 2}, {2, 5}, {-3, 3}, {INT_MIN, INT_MAX}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + ".." + std::to_string(row.b));
    const int low = std::min(row.a, row.b);
    const int high = std::max(row.a, row.b);
    for (int i = 0; i < 200; ++i) {
      const int v = RandomBetween(row.a, row.b);
      ASSERT_GE(v, low);
      ASSERT_LE(v, high);
    }
  }
  EXPECT_EQ(RandomBetween(7, 7), 7);
  std::set<int> seen;
  // 1000 draws from reversed bounds must produce every value from 2 to 5 and nothing else.
  for (int i = 0; i < 1000; ++i) seen.insert(RandomBetween(5, 2));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

// Standard Base64 with '=' padding: one input byte gives two characters plus "==", two give three
// plus "=", and three give four.
TEST(SmallHelpersTest, Base64Encode) {
  struct Row {
    std::string in;
    std::string out;
  };
  const std::vector<Row> rows = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"user:pass", "dXNlcjpwYXNz"},
      {"\xff\xfe", "//4="},
      {"\x82\xa0:\x82\xa2", "gqA6gqI="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.out);
    EXPECT_EQ(Base64Encode(row.in), row.out);
  }
}

// IntToString handles INT_MIN. StringToInt skips leading whitespace, takes an optional sign and
// then digits up to the first other byte, gives 0 when no digit follows the sign, and saturates at
// INT_MIN or INT_MAX.
TEST(SmallHelpersTest, IntConversions) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-42), "-42");
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  struct Row {
    std::string text;
    int expected;
  };
  const std::vector<Row> rows = {
      {"123", 123},
      {"  -45x", -45},
      {"\t\r\n\v\f+7", 7},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"12 34", 12},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999", INT_MAX},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(StringToInt(row.text), row.expected);
  }
  EXPECT_EQ(StringToInt64("4294967295"), 4294967295LL);
  // The text is one past LLONG_MAX, so it saturates; the negative spelling is exactly LLONG_MIN.
  EXPECT_EQ(StringToInt64("9223372036854775808"), LLONG_MAX);
  EXPECT_EQ(StringToInt64("-9223372036854775808"), LLONG_MIN);
}

TEST(FindInSortedListTest, Cases) {
  const std::vector<std::string> list = {"http://a/", "http://b/", "http://b/x", "http://c/"};
  struct Row {
    std::string key;
    int expected;
  };
  const std::vector<Row> rows = {
      {"http://b/", -1},
      {"HTTP://B/X", -1},  // ASCII letters folded
      {"http://a", 0},
      // A longer key sorts after its prefix; it is not "found".
      {"http://a/y", 1},
      {"http://b/w", 2},
      {"http://b/xy", 3},
      {"http://d/", 4},
      {"\x82\xa0", 4},  // bytes compare unsigned
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(FindInSortedList(list, row.key), row.expected);
  }
  EXPECT_EQ(FindInSortedList({}, "x"), 0);
}

// Inserting at the returned index keeps the list sorted: "m", "B", "a" and "z" go in, "b" gives -1
// because it folds to "B", "ab" lands between "a" and "B", and the second "m" gives -1.
TEST(FindInSortedListTest, InsertingAtTheIndexKeepsTheListSorted) {
  std::vector<std::string> list;
  for (const char* key : {"m", "B", "a", "z", "b", "ab", "m"}) {
    const int at = FindInSortedList(list, key);
    if (at >= 0) list.insert(list.begin() + at, key);
  }
  EXPECT_THAT(list, ElementsAre("a", "ab", "B", "m", "z"));
}

// FoldAscii lowers only A to Z. FindFolded returns an offset or npos, and an empty needle is found
// at from while from is within the text. ReplaceAllExact is case-sensitive, does not rescan
// replaced text, and leaves the text unchanged when the find string is empty.
TEST(FoldedHelpersTest, FindFoldedAndReplaceAllExact) {
  EXPECT_EQ(FoldAscii('Q'), 'q');
  EXPECT_EQ(FoldAscii('['), '[');
  EXPECT_EQ(FoldAscii('\xc1'), '\xc1');
  EXPECT_EQ(FindFolded("<A HREF=x>", "href"), 3u);
  EXPECT_EQ(FindFolded("abcABC", "abc", 1), 3u);
  EXPECT_EQ(FindFolded("abc", "", 2), 2u);
  EXPECT_EQ(FindFolded("abc", "", 4), std::string_view::npos);
  EXPECT_EQ(FindFolded("abc", "abcd"), std::string_view::npos);

  EXPECT_EQ(ReplaceAllExact("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAllExact("a.A.a", "a", "x"), "x.A.x");
  EXPECT_EQ(ReplaceAllExact("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAllExact("a--b--", "--", ""), "ab");
}

// Returns the first position at or after from that holds any byte of the set; with explicit-length
// views, NUL and 0xFF are ordinary bytes, and a start of npos gives npos.
TEST(FindAnyByteTest, FindsTheFirstByteOfTheSet) {
  EXPECT_EQ(FindAnyByte("h:80/p?q", "/?"), 4u);
  EXPECT_EQ(FindAnyByte("h:80/p?q", "/?", 5), 6u);
  EXPECT_EQ(FindAnyByte("h:80/p?q", "#"), std::string_view::npos);
  EXPECT_EQ(FindAnyByte("abc", "c", std::string_view::npos), std::string_view::npos);
  EXPECT_EQ(FindAnyByte(std::string_view("a\0\xff", 3), std::string_view("\xff\0", 2)), 1u);
  EXPECT_EQ(FindAnyByte("", "a"), std::string_view::npos);
}

// Each run of '/' becomes a single '/'.
TEST(CollapseSlashesTest, RunsOfSlashesBecomeOne) {
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"", ""},
      {"/", "/"},
      {"//a///b/", "/a/b/"},
      {"a/b", "a/b"},
      // A double-byte character never holds a "/": 表 is 95 5C.
      {"\x95\x5c//x", "\x95\x5c/x"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(CollapseSlashes(row.in), row.out);
  }
}

}  // namespace
