/*
 * Tests ExtractTitle, which takes a page's title element, decodes entities and percent escapes,
 * trims blanks and dots, turns EUC-JP, JIS and declared UTF-8 text into Shift_JIS, and cuts the
 * result to 50 bytes without splitting a double-byte character. When no usable title is found it
 * falls back to a name from the URL, which FallbackTitle computes alone: a ~user directory, else
 * the last directory, else the host.
 */
#include "web/page_title.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"

namespace {

// The Shift_JIS bytes of the word in the comment; the EUC-JP, JIS and UTF-8 cases below must all
// come out as these bytes.
const std::string kNihonSjis = HexBytes("93fa967b");  // 日本

// A "</" produced by decoding "&lt;" still ends the title, giving "A"; a UTF-8 charset only counts
// when it appears before "</head>", and bytes that are not valid UTF-8 in a UTF-8 page are kept
// unchanged.
TEST(ExtractTitleTest, TakesTheTitleElement) {
  const struct {
    const char* name;
    std::string page;
    std::string expected;
  } cases[] = {
      {"plain", "<html><head><title>My Page</title></head>", "My Page"},
      {"upper case, attributes, white space", "<TITLE lang=ja>\r\n  Top \t</TITLE>", "Top"},
      {"entities and escapes", "<title>A &amp; B%21</title>", "A & B!"},
      {"decoded inner </ cuts", "<title>A&lt;/b</title>", "A"},
      {"dots trimmed", "<title>...Home...</title>", "Home"},
      {"Shift_JIS kept", "<title>" + kNihonSjis + "</title>", kNihonSjis},
      {"EUC-JP converted", "<title>" + HexBytes("c6fccbdc") + "</title>", kNihonSjis},
      {"JIS converted", "<title>" + HexBytes("1b2442467c4b5c1b2842") + "</title>", kNihonSjis},
      {"UTF-8 page converted",
       "<meta charset=\"utf-8\"><title>\xe6\x97\xa5\xe6\x9c\xac</title></head>", kNihonSjis},
      {"UTF-8 after </head> does not count", "<title>" + kNihonSjis + "</title></head><p>utf-8</p>",
       kNihonSjis},
      {"invalid UTF-8 in a UTF-8 page kept", "<meta charset=utf-8><title>a\xff\xfe</title></head>",
       "a\xff\xfe"},
  };
  // Every case has a title, so the fixed URL here is never used.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractTitle(c.page, "http://s.example/a/b/c.html"), c.expected);
  }
}

// The fallback applies when the title is missing, unterminated, or empty after trimming; "~user"
// gives "user", otherwise the last directory, and a root URL gives its host.
TEST(ExtractTitleTest, FallsBackToTheUrl) {
  const struct {
    const char* name;
    std::string page;
    std::string fallback;
    std::string expected;
  } cases[] = {
      {"only dots", "<title>...</title>", "http://s.example/~user/a/b.html", "user"},
      {"only dots, no user directory", "<title>...</title>", "http://s.example/a/b/c.html", "b"},
      {"empty title", "<title></title>", "http://s.example/", "s.example"},
      {"blank title", "<title>  </title>", "http://s.example/", "s.example"},
      {"no title", "<html></html>", "http://s.example/d/", "d"},
      {"no closing tag", "<title>Lost", "http://s.example/d/", "d"},
      {"no > after <title", "<title", "http://s.example/d/", "d"},
      {"empty page and fallback", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractTitle(c.page, c.fallback), c.expected);
  }
}

// When byte 50 would be a lead byte, its whole character is dropped, leaving 49 bytes; 26 two-byte
// characters are 52 bytes and are cut to 50 because byte 50 is a trail byte, and the single byte
// 0xB1 counts as one character.
TEST(ExtractTitleTest, CutsTo50BytesWithoutSplittingACharacter) {
  const std::string ascii49(49, 'a');
  const std::string kanji(kNihonSjis.substr(0, 2));  // 日
  std::string twentySixKanji;
  for (int i = 0; i < 26; ++i) twentySixKanji += kanji;
  const struct {
    const char* name;
    std::string title;
    std::string expected;
  } cases[] = {
      {"ASCII", std::string(60, 'x'), std::string(50, 'x')},
      {"lead byte as the 50th byte", ascii49 + kanji + "zz", ascii49},
      {"trail byte as the 50th byte", twentySixKanji, twentySixKanji.substr(0, 50)},
      {"half-width katakana is one byte", ascii49 + "\xb1z", ascii49 + "\xb1"},
      {"exactly 50", std::string(50, 'y'), std::string(50, 'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractTitle("<title>" + c.title + "</title>", ""), c.expected);
  }
  // The fallback is cut the same way.
  EXPECT_EQ(ExtractTitle("", "http://s.example/" + std::string(80, 'd') + "/"),
            std::string(50, 'd'));
}

TEST(ExtractTitleTest, HostilePagesGiveDefinedResults) {
  // A NUL inside the title is kept, so the length is given explicitly.
  EXPECT_EQ(ExtractTitle(std::string("<title>a\0b</title>", 18), ""), std::string("a\0b", 3));
  EXPECT_EQ(ExtractTitle("<title>\x82</title>", "f/x"), "\x82");
  // An unterminated title falls back to the last directory of "f/x", which is "f".
  EXPECT_EQ(ExtractTitle("<title>%", "f/x"), "f");
  // A run of 100000 lead bytes still yields exactly 50 bytes.
  const std::string huge = "<title>" + std::string(100000, '\x82') + "</title>";
  EXPECT_EQ(ExtractTitle(huge, "").size(), 50u);
}

// "~user" counts only when more path follows it, so "/~user" alone falls back to the host;
// backslash paths are read like slashes, and a double-byte character is never taken for a tilde.
TEST(FallbackTitleTest, UserDirectoryOrLastDirectory) {
  const struct {
    std::string in;
    std::string expected;
  } cases[] = {
      {"http://s.example/~user/a/b.html", "user"},
      {"http://s.example/~user", "s.example"},
      {"http://s.example/~/a.html", "~"},
      {"http://s.example/a/b/c.html", "b"},
      {"http://s.example/", "s.example"},
      {"C:\\save\\s\\index.html", "s"},
      {"/top.html", ""},
      {"name", "name"},
      {"", ""},
      {"http://s.example/" + HexBytes("837e") + "/x.html", HexBytes("837e")},  // ミ is no "~"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(FallbackTitle(c.in), c.expected);
  }
}

}  // namespace
