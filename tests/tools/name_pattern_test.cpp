#include "tools/name_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NamePatternTest, MatchesLikeADirectoryListing) {
  const std::string hiragana = "\x82\xa0";  // あ in code page 932
  const struct {
    std::string pattern;
    std::string name;
    bool matches;
  } cases[] = {
      {"index.*htm*", "index.html", true},
      {"index.*htm*", "index.htm", true},
      {"index.*htm*", "index.shtml", true},
      {"index.*htm*", "Index.HTML", true},  // case does not matter
      {"INDEX.*", "index.htm", true},
      {"*.*htm*", "page", false},  // no extension, no dot
      {"*.*", "README", true},     // "*.*" is every file
      {"index.*", "index", true},
      {"index.*", "indexes", false},
      {"*.*", ".htaccess", true},  // a leading dot is an ordinary character
      {"*", "anything", true},
      {"?.html", hiragana + ".html", true},  // one character, two bytes
      {"??.html", hiragana + ".html", false},
      {"*" + hiragana + "*", "x" + hiragana + "y.html", true},
      {"[ab]*.htm", "b1.htm", true},
      {"[ab]*.htm", "c1.htm", false},
      {"*.html", "\xff.html", true},  // a byte that is no character still matches "*"
      {"", "index.html", false},
      {"*", "", false},
      {std::string("a\0b", 3), "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " / " + c.name);
    EXPECT_EQ(MatchNamePattern(c.pattern, c.name), c.matches);
  }
}

}  // namespace
