#include "web/local_path.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"

namespace {

const std::string H = "http://site.example";
const std::string kFullColon = "\x81\x46";     // "："
const std::string kFullAsterisk = "\x81\x96";  // "＊"
const std::string kFullBar = "\x81\x62";       // "｜"

TEST(UrlToLocalPathTest, MapsUrlsUnderTheSaveDirectory) {
  const struct {
    const char* name;
    std::string url;
    bool start;
    bool dontConvPercent;
    std::string expected;
  } cases[] = {
      {"root gets the default page", H + "/", false, false, "/save/site.example/index.html"},
      {"query name counts as having an extension", H + "/a/b.cgi?x=1&y=2", false, false,
       "/save/site.example/a/b.cgi_x=1&y=2"},
      {"extension-less found link", H + "/a/readme", false, false,
       "/save/site.example/a/readme.html"},
      {"extension-less start URL", H + "/a/readme", true, false,
       "/save/site.example/a/readme/index.html"},
      {"escape decoded", H + "/a%20b.html", false, false, "/save/site.example/a b.html"},
      {"escape kept", H + "/a%20b.html", false, true, "/save/site.example/a%20b.html"},
      {"malformed escapes", H + "/a%2x%.html", false, false, "/save/site.example/a%2x%.html"},
      {"port dropped", H + ":8080/a.html", false, false, "/save/site.example/a.html"},
      {"user information dropped", "http://u:p@site.example/a.html", false, false,
       "/save/site.example/a.html"},
      {"host without a path", H, false, false, "/save/site.example/index.html"},
      {"colon in the path", H + "/a:b.html", false, false,
       "/save/site.example/a" + kFullColon + "b.html"},
      {"asterisk and vertical bar", H + "/a*b|c.html", false, false,
       "/save/site.example/a" + kFullAsterisk + "b" + kFullBar + "c.html"},
      {"entities decoded", H + "/a.cgi?x=1&amp;y=2", false, false,
       "/save/site.example/a.cgi_x=1&y=2"},
      {"Shift_JIS name untouched", H + "/" + HexBytes("955c837c") + ".html", false, false,
       "/save/site.example/" + HexBytes("955c837c") + ".html"},
      {"doubled slashes collapse", H + "//a///b.html", false, false, "/save/site.example/a/b.html"},
  };
  Settings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.b_DontConvPercent = c.dontConvPercent;
    EXPECT_EQ(UrlToLocalPath(c.url, "/save", c.start, settings), c.expected);
  }
}

TEST(UrlToLocalPathTest, SaveDirectoryIsUsedAsGiven) {
  Settings settings;
  EXPECT_EQ(UrlToLocalPath(H + "/a.html", "/save/100%25/", false, settings),
            "/save/100%25/site.example/a.html");
  settings.s_DefaultPage = "default.htm";
  EXPECT_EQ(UrlToLocalPath(H + "/d/", "/save/", false, settings),
            "/save/site.example/d/default.htm");
}

TEST(UrlToLocalPathTest, DecodedNamesStayInsideTheServerDirectory) {
  const struct {
    const char* name;
    std::string url;
    std::string expected;
  } cases[] = {
      {"escaped dot-dot", H + "/a/%2E%2E/%2e%2e/%2E%2E/etc/x.html",
       "/save/site.example/etc/x.html"},
      {"escaped dot-dot pops one level", H + "/a/b/%2E%2E/x.html", "/save/site.example/a/x.html"},
      {"escaped dot", H + "/a/%2E/x.html", "/save/site.example/a/x.html"},
      {"dot-dot host", "http://../x.html", "/save/_/x.html"},
      {"escaped NUL", H + "/a%00b.html", "/save/site.example/a_b.html"},
      {"escaped slash makes a directory", H + "/a%2Fb.html", "/save/site.example/a/b.html"},
  };
  Settings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UrlToLocalPath(c.url, "/save", false, settings), c.expected);
  }
}

TEST(UrlToLocalPathTest, AnyStringMapsToAPath) {
  Settings settings;
  const std::string longName(100000, 'n');
  EXPECT_EQ(UrlToLocalPath(H + "/" + longName, "/save", false, settings),
            "/save/site.example/" + longName + ".html");
  for (const std::string& url :
       {std::string(), std::string("%"), std::string(1, '\x82'), std::string("http://"),
        std::string(50000, '/'), std::string("\0\0\0", 3)}) {
    const std::string path = UrlToLocalPath(url, "/save", false, settings);
    EXPECT_TRUE(path.starts_with("/save/")) << path;
    EXPECT_EQ(path.find('\0'), std::string::npos);
  }
}

TEST(SanitiseLocalNameTest, CharacterTableTrimAndEscapes) {
  const struct {
    const char* name;
    std::string in;
    bool dontConvPercent;
    std::string expected;
  } cases[] = {
      {"question mark", "a?b", false, "a_b"},
      {"asterisk", "a*b", false, "a" + kFullAsterisk + "b"},
      {"vertical bar", "a|b", false, "a" + kFullBar + "b"},
      {"second byte 0x7C kept", HexBytes("837c"), false, HexBytes("837c")},
      {"trim and line breaks", " \ta\r\nb \n", false, "ab"},
      {"percent decoded", "a%41", false, "aA"},
      {"percent kept", "a%41", true, "a%41"},
      {"entity decoded", "a&amp;b", false, "a&b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string s = c.in;
    SanitiseLocalName(s, c.dontConvPercent);
    EXPECT_EQ(s, c.expected);
  }
}

TEST(DecodeEscapesTest, PercentThenEntities) {
  const struct {
    const char* name;
    std::string in;
    std::string expected;
  } cases[] = {
      {"space", "a%20b", "a b"},
      {"lower-case hex", "%e3%81%82", "\xe3\x81\x82"},
      {"decoded percent is not decoded again", "%2541", "%41"},
      {"invalid digit", "%4G%41", "%4GA"},
      {"percent near the end", "a%4", "a%4"},
      {"percent at the end", "a%", "a%"},
      {"percent alone", "%", "%"},
      {"NUL byte", "%00", std::string(1, '\0')},
      {"entities in order", "&amp;lt; &gt; &nbsp;", "< >  "},
      {"unknown entity", "&quot;", "&quot;"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string s = c.in;
    DecodeEscapes(s);
    EXPECT_EQ(s, c.expected);
  }
}

TEST(LocalPathToUrlTest, DropsTheSaveDirectory) {
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {"/save/site.example/a/b.cgi_x=1", H + "/a/b.cgi?x=1"},
      {"/save/site.example/a/index.html", H + "/a/"},
      {"/save/site.example/a%20b.html", H + "/a b.html"},
      {"C:/save/site.example/a.html", H + "/a.html"},
      {"http://site.example/a.html", H + "/a.html"},
      {"site.example/a\t.html", H + "/a.html"},
      {"noext", "http://noext"},
      {"", "http://"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LocalPathToUrl(c.path), c.expected);
  }
}

}  // namespace
