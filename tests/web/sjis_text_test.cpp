/*
 * Tests Shift_JIS-aware text helpers: search and replace of single-byte characters that skip the
 * second bytes of double-byte characters, trimming, ASCII case folding, a left-to-right
 * replace-all, and FindText, which matches whole characters without case.
 */
#include "web/sjis_text.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"

namespace {

using web::FindText;
// The value FindText and FindSingleChar give when nothing is found.
constexpr size_t npos = std::string_view::npos;

// Per the comment, the two characters' second bytes equal "\" and "|", so a search that stepped
// one byte at a time would wrongly match them; the real backslash is found at 4, just past the
// four bytes.
TEST(SjisTextTest, SingleCharactersSkipSecondBytes) {
  const std::string hyouPo = HexBytes("955c837c");  // 表ポ: second bytes "\" and "|"
  EXPECT_EQ(web::FindSingleChar(hyouPo, '\\'), npos);
  EXPECT_EQ(web::FindSingleChar(hyouPo + "\\", '\\'), 4u);
  EXPECT_FALSE(web::ContainsSingleChar(hyouPo, '|'));

  std::string s = hyouPo + "\\a|";
  web::ReplaceSingleChar(s, '\\', "/");
  // A replacement may be longer than the character it replaces.
  web::ReplaceSingleChar(s, '|', "\x81\x62");
  EXPECT_EQ(s, hyouPo + "/a\x81\x62");

  // A lead byte before a byte that cannot follow it, or at the end, is alone.
  s = "\x82\t\\\x82";
  // The lead byte before the tab stands alone, so the backslash after it is a real one and is
  // replaced; the lone lead byte at the end stays.
  web::ReplaceSingleChar(s, '\\', "/");
  EXPECT_EQ(s, "\x82\t/\x82");
}

// TrimWhite removes space, tab, CR, LF, VT and FF from both ends, and text made only of blanks
// becomes empty; TrimChar does the same for one given character.
TEST(SjisTextTest, TrimsAndFolds) {
  std::string s = " \t\r\n a b \v\f";
  web::TrimWhite(s);
  EXPECT_EQ(s, "a b");
  s = " \t ";
  web::TrimWhite(s);
  EXPECT_EQ(s, "");
  s = "..a.b..";
  web::TrimChar(s, '.');
  EXPECT_EQ(s, "a.b");
  s = "...";
  web::TrimChar(s, '.');
  EXPECT_EQ(s, "");
  // ア (0x83 0x41): its second byte is no letter to fold.
  EXPECT_EQ(web::FoldedCopy("AbC" + HexBytes("8341")), "abc" + HexBytes("8341"));
}

// Scanning resumes after each replaced match, so "aaaa" with "aa"→"a" gives "aa", and "///"
// becomes "//" rather than "/".
TEST(SjisTextTest, ReplaceAllInReplacesLeftToRightWithoutOverlap) {
  const struct {
    const char* text;
    const char* find;
    const char* with;
    const char* expected;
  } cases[] = {
      {"http://h//a///b", "//", "/", "http:/h/a//b"},      // shorter: compacted in place
      {"http:/h/a:/b", ":/", "://", "http://h/a://b"},     // longer
      {"a.cgi_x.cgi_", ".cgi_", ".cgi?", "a.cgi?x.cgi?"},  // same length
      {"./a/./b./", "./", "", "a/b"},                      // removed
      {"aaaa", "aa", "a", "aa"},
      {"no match", "zz", "", "no match"},
      {"", "x", "y", ""},
      {"abc", "abc", "", ""},
  };
  for (const auto& c : cases) {
    std::string s = c.text;
    web::ReplaceAllIn(s, c.find, c.with);
    EXPECT_EQ(s, c.expected) << c.text << " / " << c.find;
  }
}

// The search starts at "from", and a match counts only if it ends by "limit": in "abcabc" with
// limit 5 the match at 0 is found, while in "xxabc" with limit 4 the match at 2 would end at 5 and
// is refused.
TEST(SjisTextTest, FindTextFoldsAsciiAndMatchesWholeCharacters) {
  const struct {
    const char* name;
    std::string hay;
    std::string needle;
    size_t from;
    size_t limit;
    size_t expected;
  } cases[] = {
      {"case folded", "<HTML><Title>", "<title", 0, npos, 6},
      {"from", "abcabc", "abc", 1, npos, 3},
      {"limit excludes a partial match", "abcabc", "abc", 0, 5, 0},
      {"match must end before the limit", "xxabc", "abc", 0, 4, npos},
      {"never inside a double-byte character", HexBytes("8341") + "A", "A", 0, npos, 2},
      {"double-byte needle", "x" + HexBytes("93fa967b"), HexBytes("967b"), 0, npos, 3},
      {"needle longer than the text", "ab", "abc", 0, npos, npos},
      {"empty needle", "abc", "", 0, npos, npos},
      {"from past the end", "abc", "a", 9, npos, npos},
      {"empty text", "", "a", 0, npos, npos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindText(c.hay, c.needle, c.from, c.limit), c.expected);
  }
}

}  // namespace
