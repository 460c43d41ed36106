/*
 * Tests URL helpers: ClassifyFileKind, IsQueryUrl, IsPageName, StaticExtensionBeforeQuery with
 * IsVersionedPageRequisite, BuildDirectoryPrefixes, StripRedirectWrapper and CountChar, all
 * working on Shift_JIS strings with no URL parsing library.
 */
#include "web/url_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_bytes.h"

namespace {

// Host prefix without a trailing slash, so each case adds its own path.
const std::string H = "http://www.site.example";

// The extension is the text after the last ".", compared with case, and a "." at index 0 does not
// count; a query gives KIND_QUERY, names with no extension or ending in "/" are pages, and
// "a.swf.gif" is other because only ".gif" counts.
TEST(ClassifyFileKindTest, ByTheLastExtension) {
  const struct {
    std::string url;
    FileKind kind;
  } cases[] = {
      {H + "/a.swf", KIND_FLASH},
      {H + "/a.js", KIND_SCRIPT},
      {H + "/a.json", KIND_SCRIPT},  // ".js" starts at the last "."
      {H + "/a.JS", KIND_OTHER},     // case-sensitive, and "js" is no page word
      {H + "/a.ram", KIND_RAM},
      {H + "/a.asx", KIND_ASX},
      {H + "/a.class", KIND_APPLET},
      {H + "/a.mid", KIND_MIDI},
      {H + "/a.css", KIND_CSS},
      {H + "/a.cgi?x=1", KIND_QUERY},
      {H + "/dir/", KIND_PAGE},
      {H + "/a.php", KIND_PAGE},
      {H + "/a.html", KIND_PAGE},
      {H + "/readme", KIND_PAGE},
      {H + "/a.gif", KIND_OTHER},
      {H + "/a.swf.gif", KIND_OTHER},
      {"noextension", KIND_OTHER},
      {".js", KIND_OTHER},  // the only "." is at index 0
      {"", KIND_OTHER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(ClassifyFileKind(c.url), c.kind);
  }
}

// "?" or "|" anywhere, or a last name starting with "@", makes a query; "&" or "=" counts only
// after the last name's ".", and "no-slash.cgi&x" shows that a string with no slash does not
// qualify that way; backslashes are read as slashes.
TEST(IsQueryUrlTest, ScriptOutputWithParameters) {
  const struct {
    std::string url;
    bool query;
  } cases[] = {
      {H + "/a.cgi?x=1", true},
      {H + "/a|b.html", true},
      {"a?b", true},
      {"no-slash.cgi&x", false},
      {H + "/@user", true},
      {H + "/@user/page.html", false},
      {H + "/a.cgi&x", true},
      {H + "/a.cgi=x", true},
      {H + "/a=b/c.html", false},  // "=" before the last name's "."
      {H + "/a.html", false},
      {H + "/dir/", false},
      {"HTTP:\\\\WWW.SITE.EXAMPLE\\A.CGI&X", true},   // "\" read as "/"
      {H + "/" + HexBytes("837c") + ".html", false},  // ポ holds no vertical bar
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsQueryUrl(c.url), c.query);
  }
}

// Page extensions match without case, names with no extension or ending in "/" count as pages, and
// "a.cgi?m=html" counts while "a.cgi" does not; "a.html" with no directory is false.
TEST(IsPageNameTest, PageWordsAfterTheLastNamesDot) {
  const struct {
    std::string url;
    bool page;
  } cases[] = {
      {H + "/a.html", true},  {H + "/a.HTM", true},  {H + "/a.cfm", true},
      {H + "/a.shtml", true}, {H + "/a.asp", true},  {H + "/a.pl", true},
      {H + "/a.php3", true},  {H + "/readme", true}, {H + "/dir/", true},
      {H + "/a.gif", false},  {H + "/a.cgi", false}, {H + "/a.cgi?m=html", true},
      {"a.html", false},      {"", false},           {"C:\\dir\\a.htm", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsPageName(c.url), c.page);
  }
}

// The extension is the one just before "?", with its case kept, and is empty when there is no
// query or when the "." sits before a slash or after the "?". Among these cases only the style
// sheet and script extensions count as versioned requisites, not images or fonts.
TEST(StaticExtensionBeforeQueryTest, OnlyStaticFilesWithAQuery) {
  const struct {
    std::string url;
    std::string extension;
    bool requisite;
  } cases[] = {
      {H + "/_static/t.css?2022.1", ".css", true},
      {H + "/app.JS?v=3", ".JS", true},
      {H + "/m.mjs?x", ".mjs", true},
      {H + "/i/logo.png?v=1", ".png", false},
      {H + "/font.woff2?#iefix", ".woff2", false},
      {H + "/t.css", "", false},
      {H + "/q.cgi?t.css", "", false},
      {H + "/v1.2/page?x=1", "", false},
      {H + "/list.php?a=1", "", false},
      {"t.css?1", ".css", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(StaticExtensionBeforeQuery(c.url), c.extension);
    EXPECT_EQ(IsVersionedPageRequisite(c.url), c.requisite);
  }
}

// Prefixes run from the page's directory up through each parent to the scheme alone; a rooted path
// stops at its first directory, and a name with no "/" gives none.
TEST(BuildDirectoryPrefixesTest, FromThePageDirectoryUpToTheScheme) {
  EXPECT_EQ(BuildDirectoryPrefixes(H + "/a/b/c.html"),
            (std::vector<std::string>{H + "/a/b/", H + "/a/", H + "/", "http://"}));
  EXPECT_EQ(BuildDirectoryPrefixes(H + "/"), (std::vector<std::string>{H + "/", "http://"}));
  EXPECT_EQ(BuildDirectoryPrefixes("/save/s/index.html"),
            (std::vector<std::string>{"/save/s/", "/save/"}));
  EXPECT_TRUE(BuildDirectoryPrefixes("c.html").empty());
  EXPECT_TRUE(BuildDirectoryPrefixes("").empty());
}

TEST(StripRedirectWrapperTest, KeepsOnlyTheWrappedTarget) {
  const struct {
    const char* name;
    std::string url;
    std::string expected;
  } cases[] = {
      {"target then parameter", "jump.cgi?url=http://x.example/a.html&id=1",
       "http://x.example/a.html"},
      {"target with its own query", "j.cgi?u=http://x.example/a.cgi?p=1&q=2",
       "http://x.example/a.cgi?p"},
      {"target last", "count.cgi?id=1&url=http://x.example/a.html", "http://x.example/a.html"},
      {"https target", "jump.cgi?url=https://x.example/a.html&id=1", "https://x.example/a.html"},
      {"first of two targets", "j.cgi?a=https://x.example/&b=http://y.example/",
       "https://x.example/"},
      {"no ampersand keeps the rest", "jump.cgi?http://x.example/a.html",
       "http://x.example/a.html"},
      {"no target", "list.cgi?a=1&b=2", "list.cgi?a=1&b=2"},
      {"target before the query", "http://x.example/a.cgi?p=1", "http://x.example/a.cgi?p=1"},
      {"no query", "http://x.example/a.html", "http://x.example/a.html"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string url = c.url;
    StripRedirectWrapper(url);
    EXPECT_EQ(url, c.expected);
  }
}

TEST(CountCharTest, StepsOverDoubleByteCharacters) {
  // The two slashes after "http:" and the three around "a" and "b" make 5.
  EXPECT_EQ(CountChar('/', H + "/a/b/c.html"), 5);
  // The trail byte of the first character is not counted; only the real backslash is.
  EXPECT_EQ(CountChar('\\', HexBytes("955c") + "\\"), 1);  // 表 then a real backslash
  EXPECT_EQ(CountChar('/', ""), 0);
}

}  // namespace
