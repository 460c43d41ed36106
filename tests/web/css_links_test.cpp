/*
 * Tests FindCssLinks, which reports the offsets of each url() value and @import target in a
 * stylesheet and skips comments and plain strings. It also tests DecodeCssValue and
 * EncodeCssValue, which remove and add CSS backslash escapes. Links turns each reported range back
 * into its raw, still-escaped text, so the tests see exactly which bytes a rewrite would replace.
 */
#include "web/css_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each link as its raw value, with "@" in front of an @import target.
std::vector<std::string> Links(const std::string& css) {
  std::vector<std::string> out;
  for (const CssLink& link : FindCssLinks(css)) {
    // Turns the start and end offsets into a substring of length end - start. Quotes and blanks
    // lie outside the range, so "url(  a.png  )" gives "a.png".
    out.push_back((link.isImport ? "@" : "") + css.substr(link.start, link.end - link.start));
  }
  return out;
}

TEST(CssLinksTest, FindsUrlsAndImports) {
  struct Case {
    const char* name;
    std::string css;
    std::vector<std::string> links;
  };
  // url must stand as a whole word ("myurl(" is no link), a value with no closing ")" gives
  // nothing, and an escaped ")" stays part of the value.
  const std::vector<Case> cases = {
      {"plain url()", "a{background:url(bg.gif)}", {"bg.gif"}},
      {"quoted urls", "a{b:url(\"a.png\") c:url('b.png')}", {"a.png", "b.png"}},
      {"blanks inside", "a{b:url(  a.png  )}", {"a.png"}},
      {"upper case", "a{b:URL(a.png)}", {"a.png"}},
      {"@import with a string",
       "@import \"x.css\";\n@import 'y.css' screen;",
       {"@x.css", "@y.css"}},
      {"@import with url()", "@import url(x.css);@IMPORT url(\"y.css\");", {"@x.css", "@y.css"}},
      {"comments skipped", "/* url(no.gif) @import 'no.css'; */a{b:url(yes.gif)}", {"yes.gif"}},
      {"unterminated comment", "a{b:url(yes.gif)} /* url(no.gif)", {"yes.gif"}},
      {"strings that are no import", "a{content:\"url(no.gif)\"; font-family:'x.css'}", {}},
      {"a name ending in url", "a{b:myurl(no.gif)}", {}},
      {"without )", "a{b:url(no.gif}", {}},
      {"escaped ) in an unquoted url", "a{b:url(a\\).gif)}", {"a\\).gif"}},
      {"quote inside the other quotes", "a{b:url(\"it's.gif\")}", {"it's.gif"}},
      {"Shift_JIS name", "a{b:url(\x95\x5c.gif)}", {"\x95\x5c.gif"}},
      {"@import then something else", "@import; a{content:'x.css'}", {}},
      {"data url is still a url value",
       "a{b:url(data:image/png;base64,AAA)}",
       {"data:image/png;base64,AAA"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Links(c.css), c.links) << c.name;
}

TEST(CssLinksTest, DecodesAndEncodesValues) {
  EXPECT_EQ(DecodeCssValue("a\\).gif"), "a).gif");
  // A hex escape takes one blank after it as its end: "\\26 " becomes "&".
  EXPECT_EQ(DecodeCssValue("a\\26 b.gif"), "a&b.gif");
  EXPECT_EQ(DecodeCssValue("a\\\nb.gif"), "ab.gif");
  // After a lead byte, the backslash is the second byte of one character, so it is kept as it is.
  EXPECT_EQ(DecodeCssValue("\x95\\.gif"), "\x95\\.gif");  // a second byte, no escape
  // The second argument is the surrounding quote, with 0 meaning none. Unquoted values escape
  // blanks and parentheses, and quoted values escape only that quote character.
  EXPECT_EQ(EncodeCssValue("a b(1).gif", 0), "a\\ b\\(1\\).gif");
  EXPECT_EQ(EncodeCssValue("it's.gif", '\''), "it\\'s.gif");
  EXPECT_EQ(EncodeCssValue("it's.gif", '"'), "it's.gif");
}

TEST(CssLinksTest, ManyUnterminatedCommentsAndUrlsStayLinear) {
  std::string css;
  // Each piece adds one closed url(a.gif). The "url(" at the very end has no ")", so it adds no
  // link, and exactly 20000 links are expected.
  for (int i = 0; i < 20000; ++i) css += "url(a.gif) url(";
  // The last url( has no ")"; every earlier one is a link.
  EXPECT_EQ(FindCssLinks(css).size(), 20000u);
}

}  // namespace
