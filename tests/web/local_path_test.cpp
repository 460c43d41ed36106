/*
 * Tests the mapping between crawled URLs and files below a save directory. UrlToLocalPath builds
 * the path on disk, SanitiseLocalName and DecodeEscapes clean a single name, LocalPathToUrl maps a
 * saved path back to a URL, and RelativeLocalLink writes the link one saved page uses to reach
 * another. Most tests are tables whose rows are labelled with SCOPED_TRACE, so a failure names its
 * row. The link tests resolve each link as a browser would, through BrowserResolve and
 * IsPlainLink, and require it to land on the file that UrlToLocalPath chose, so the two functions
 * have to change together.
 */
#include "web/local_path.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "hex_bytes.h"
#include "platform/fs.h"

namespace {

// Server prefix used by nearly every case; its host becomes the first directory below the save
// directory, as in "/save/site.example/...".
const std::string H = "http://site.example";
// The byte pairs that the mapping writes in place of ':', '*' and '|' inside names; the expected
// paths splice them in at those positions.
const std::string kFullColon = "\x81\x46";     // "："
const std::string kFullAsterisk = "\x81\x96";  // "＊"
const std::string kFullBar = "\x81\x62";       // "｜"

// A name with no extension gets ".html" when it is a found link, but becomes a directory holding
// index.html when it is a start URL, so "/a/readme" maps to two different files depending on the
// flag. A query turns '?' into '_' and counts as the extension, so no ".html" is added. Ports,
// user information and doubled slashes are dropped.
TEST(UrlToLocalPathTest, MapsUrlsUnderTheSaveDirectory) {
  const struct {
    const char* name;
    std::string url;
    // Whether the URL is one of the crawl's start URLs, which changes where extension-less names
    // are saved.
    bool start;
    // Copied into settings.b_DontConvPercent; when it is true, "%20" is kept literally in the file
    // name.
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
  // One Settings object is reused for every row and only b_DontConvPercent changes, so all other
  // settings stay at their defaults.
  Settings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.b_DontConvPercent = c.dontConvPercent;
    EXPECT_EQ(UrlToLocalPath(c.url, "/save", c.start, settings), c.expected);
  }
}

// The save directory is used as given: its "%25" is not decoded, and a trailing '/' does not
// produce a doubled slash.
TEST(UrlToLocalPathTest, SaveDirectoryIsUsedAsGiven) {
  Settings settings;
  EXPECT_EQ(UrlToLocalPath(H + "/a.html", "/save/100%25/", false, settings),
            "/save/100%25/site.example/a.html");
  // s_DefaultPage replaces index.html as the file name for a URL that ends in '/'.
  settings.s_DefaultPage = "default.htm";
  EXPECT_EQ(UrlToLocalPath(H + "/d/", "/save/", false, settings),
            "/save/site.example/d/default.htm");
}

// A name that decodes to ".." or "." gets a '_' prefix when it is a directory, so it cannot climb
// out of the server folder. As the last name it instead takes ".html" or the query, which gives
// "...html" or ".._x=1". A decoded NUL becomes '_', a decoded '/' splits the name into
// directories, and dots inside a longer name are left alone.
TEST(UrlToLocalPathTest, DecodedNamesStayInsideTheServerDirectory) {
  const struct {
    const char* name;
    std::string url;
    std::string expected;
  } cases[] = {
      {"escaped dot-dot", H + "/a/%2E%2E/%2e%2e/%2E%2E/etc/x.html",
       "/save/site.example/a/_../_../_../etc/x.html"},
      {"escaped dot-dot as the last name", H + "/a/b/%2E%2E", "/save/site.example/a/b/...html"},
      {"escaped dot-dot with a query", H + "/a/b/%2E%2E?x=1", "/save/site.example/a/b/.._x=1"},
      {"escaped dot", H + "/a/%2E/x.html", "/save/site.example/a/_./x.html"},
      {"dot-dot host", "http://../x.html", "/save/_../x.html"},
      {"escaped NUL", H + "/a%00b.html", "/save/site.example/a_b.html"},
      {"escaped slash makes a directory", H + "/a%2Fb.html", "/save/site.example/a/b.html"},
      {"dots inside a name are ordinary", H + "/a/..b/c..html", "/save/site.example/a/..b/c..html"},
  };
  Settings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UrlToLocalPath(c.url, "/save", false, settings), c.expected);
  }
}

// No input makes the mapping fail. A 100000-byte name is cut down, and the check bounds the file
// name alone: 19 is the length of "/save/site.example/", so the name may use at most 255 bytes.
// The odd URLs (empty, a lone '%', a lone high byte, a bare scheme, 50000 slashes, NUL bytes) must
// each still give a path under "/save/" with no NUL in it.
TEST(UrlToLocalPathTest, AnyStringMapsToAPath) {
  Settings settings;
  const std::string longName(100000, 'n');
  const std::string longPath = UrlToLocalPath(H + "/" + longName, "/save", false, settings);
  EXPECT_TRUE(longPath.starts_with("/save/site.example/nnn")) << longPath;
  EXPECT_TRUE(longPath.ends_with(".html")) << longPath;
  EXPECT_LE(longPath.size(), 255u + 19u);
  for (const std::string& url :
       {std::string(), std::string("%"), std::string(1, '\x82'), std::string("http://"),
        std::string(50000, '/'), std::string("\0\0\0", 3)}) {
    const std::string path = UrlToLocalPath(url, "/save", false, settings);
    EXPECT_TRUE(path.starts_with("/save/")) << path;
    EXPECT_EQ(path.find('\0'), std::string::npos);
  }
}

// SanitiseLocalName edits its argument in place. '?' becomes '_', '*' and '|' become full-width,
// and white space at both ends plus every CR and LF is removed ("\r\n" inside " \ta\r\nb \n" goes
// too, leaving "ab"). A 0x7C byte that is the second byte of a two-byte character is kept, so the
// scan is not a plain byte search.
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

// Percent escapes are decoded in a single pass whose output is not scanned again, so "%2541" gives
// "%41" and not "A". The entity passes run in order, and &amp; goes first, so "&amp;lt;" becomes
// "&lt;" and then "<". Malformed escapes and unknown entities are copied as they are, and "%00"
// yields a real NUL byte.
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

// ---- Names too long for the file system ---------------------------------

TEST(UrlToLocalPathTest, OverlongNamesGetAStableShortName) {
  // A name too long for the file system is shortened using a hash of the whole name. The same URL
  // gets the same file on every call, one extra byte gives a different file, and the short name
  // keeps its extension and contains '~'.
  Settings settings;
  const std::string query = "/list.cgi?q=" + std::string(400, 'x');
  const std::string a = UrlToLocalPath(H + query, "/save", false, settings);
  const std::string b = UrlToLocalPath(H + query + "y", "/save", false, settings);
  EXPECT_EQ(a, UrlToLocalPath(H + query, "/save", false, settings));  // stable
  EXPECT_NE(a, b);  // the hash covers the whole name
  const std::string twin =
      UrlToLocalPath(H + "/" + std::string(300, 'n') + ".css", "/s", false, settings);
  EXPECT_TRUE(twin.ends_with(".css")) << twin;
  EXPECT_NE(twin.find('~'), std::string::npos);

  // Shift_JIS names grow by half in UTF-8; the limit is on the name on disk.
  const std::string nihon = HexBytes("93fa967b");
  std::string sjis;
  for (int i = 0; i < 50; ++i) sjis += nihon;  // 200 bytes here, 300 on disk
  // The limit is checked on the native form of the last path component. The shortened name must
  // keep a prefix of the original characters and the ".html" ending.
  const std::string sjisPath = UrlToLocalPath(H + "/d/" + sjis + ".html", "/save", false, settings);
  const std::string sjisName = sjisPath.substr(sjisPath.rfind('/') + 1);
  EXPECT_LE(platform::fs::ToNativePath(sjisName).size(), 255u);
  EXPECT_TRUE(sjisName.starts_with(nihon)) << sjisName;
  EXPECT_TRUE(sjisName.ends_with(".html"));

  // Short names are left alone, also when they are exactly at the limit.
  const std::string exact(250, 'e');
  // 250 'e's plus ".html" is exactly 255 bytes and passes through unchanged, so the limit includes
  // the boundary.
  EXPECT_EQ(UrlToLocalPath(H + "/" + exact + ".html", "/s", false, settings),
            "/s/site.example/" + exact + ".html");
  // A directory component is shortened too, the same way in every path.
  const std::string longDir(300, 'd');
  // Both files sit in the same shortened directory, so that directory's short name depends only on
  // the directory component and not on the file below it.
  const std::string p1 = UrlToLocalPath(H + "/" + longDir + "/a.html", "/s", false, settings);
  const std::string p2 = UrlToLocalPath(H + "/" + longDir + "/b.html", "/s", false, settings);
  EXPECT_EQ(p1.substr(0, p1.rfind('/')), p2.substr(0, p2.rfind('/')));
  EXPECT_LT(p1.size(), 250u);
}

// ---- One mapping for files and links ------------------------------------

// The bytes a browser asks the file system for when it follows `link` from
// the file `pagePath` (both native): the link joined to the page's folder,
// "." and ".." segments resolved, then percent escapes decoded.
std::string BrowserResolve(const std::string& pagePath, const std::string& link) {
  // Collects the resolved segments. ".." removes the last one, or does nothing at the top, and
  // empty segments from "//" disappear.
  std::vector<std::string> parts;
  auto push = [&parts](const std::string& segment) {
    if (segment == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (segment != "." && !segment.empty()) {
      parts.push_back(segment);
    }
  };
  // Keeps the page's folder with its trailing '/', drops the page's own file name, then appends
  // the link.
  const std::string joined = pagePath.substr(0, pagePath.rfind('/') + 1) + link;
  size_t begin = 0;
  // Each '/' ends a segment; the text after the last '/' is pushed after the loop.
  for (size_t slash = joined.find('/'); slash != std::string::npos;
       begin = slash + 1, slash = joined.find('/', begin)) {
    push(joined.substr(begin, slash - begin));
  }
  push(joined.substr(begin));
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  std::string decoded;
  // Escapes are decoded only after "." and ".." have been resolved, so an escaped dot-dot in a
  // link stays a name here, matching the "_.." and "...html" files.
  for (size_t i = 0; i < path.size(); ++i) {
    // i + 2 < size makes sure both hex digits exist; a '%' in the last two bytes is copied as it
    // is.
    if (path[i] == '%' && i + 2 < path.size()) {
      decoded += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  return decoded;
}

// Nothing in the link that a browser reads as syntax, white space or a
// character of the page's own encoding.
bool IsPlainLink(const std::string& link) {
  for (size_t i = 0; i < link.size(); ++i) {
    const auto c = static_cast<unsigned char>(link[i]);
    if (c <= 0x20 || c >= 0x7F || std::string_view("#?\"'<>\\&").find(c) != std::string::npos) {
      return false;
    }
    if (c == '%' &&
        (i + 2 >= link.size() || !std::isxdigit(link[i + 1]) || !std::isxdigit(link[i + 2]))) {
      return false;
    }
  }
  return true;
}

// One target URL, where it is saved, and the literal link to it from H/a/b/c.html.
struct MappingCase {
  const char* name;
  std::string url;
  std::string saved;     // below the save directory
  std::string fromPage;  // the link from H/a/b/c.html
  bool isStart = false;  // the URL is one of the crawl's start URLs
};

// Each row is checked three ways: its saved path, its literal link from c.html, and, from each of
// four pages, that the link is plain and resolves to the saved file.
TEST(RelativeLocalLinkTest, LinksResolveToTheSavedFile) {
  const std::string nihon = HexBytes("93fa967b");  // 日本 in Shift_JIS
  const std::string nihonUtf8 = "%E6%97%A5%E6%9C%AC";
  const std::string cafe = "caf\xc3\xa9";
  const std::string yoshi = "\xf0\xa0\xae\xb7";  // 𠮷, outside code page 932
  const std::string grin = "\xf0\x9f\x98\x80";   // an emoji
  const std::string S = "site.example";
  // '&' in a name is linked as %26, and a '%' from a decoded escape is linked as %25. A versioned
  // style sheet or image repeats its extension after the query ("t.css_2022.1.css") unless the
  // query already ends with it. Names are stored as their bytes and linked as percent-escaped
  // native bytes, which is what BrowserResolve compares with ToNativePath(saved). Any scheme or
  // port maps to the host's folder, and three ".." climb from /a/b/ up to the save directory.
  const std::vector<MappingCase> cases = {
      {"same directory", H + "/a/b/d.html", S + "/a/b/d.html", "d.html"},
      {"the page itself", H + "/a/b/c.html", S + "/a/b/c.html", "c.html"},
      {"one up", H + "/a/x.gif", S + "/a/x.gif", "../x.gif"},
      {"root", H + "/", S + "/index.html", "../../index.html"},
      {"bare host", H, S + "/index.html", "../../index.html"},
      {"directory URL", H + "/a/b/dir/", S + "/a/b/dir/index.html", "dir/index.html"},
      {"directory with dots", H + "/v1.2/", S + "/v1.2/index.html", "../../v1.2/index.html"},
      {"extension-less name", H + "/a/b/photo", S + "/a/b/photo.html", "photo.html"},
      {"query name", H + "/a/b/page?x", S + "/a/b/page_x", "page_x"},
      {"query with = and &", H + "/a/b.cgi?x=1&y=2", S + "/a/b.cgi_x=1&y=2", "../b.cgi_x=1%26y=2"},
      {"style sheet with a version", H + "/s/t.css?2022.1", S + "/s/t.css_2022.1.css",
       "../../s/t.css_2022.1.css"},
      {"image with a version", H + "/a/b/i.PNG?v=2", S + "/a/b/i.PNG_v=2.PNG", "i.PNG_v=2.PNG"},
      {"version query already ending in the type", H + "/a/b/x.js?f=y.js", S + "/a/b/x.js_f=y.js",
       "x.js_f=y.js"},
      {"query ending in /", H + "/q?d=a/", S + "/q_d=a/index.html", "../../q_d=a/index.html"},
      {"escaped space", H + "/a/b/x%20y.html", S + "/a/b/x y.html", "x%20y.html"},
      {"escape decoded once", H + "/a/b/x%2520y.html", S + "/a/b/x%20y.html", "x%2520y.html"},
      {"escaped #", H + "/a/b/x%23y.html", S + "/a/b/x#y.html", "x%23y.html"},
      {"escaped ?", H + "/a/b/x%3Fy.html", S + "/a/b/x?y.html", "x%3Fy.html"},
      {"escaped percent alone", H + "/a/b/%25.html", S + "/a/b/%.html", "%25.html"},
      {"quote in the name", H + "/a/b/it's.html", S + "/a/b/it's.html", "it%27s.html"},
      {"entity in the name", H + "/a/b/x&amp;y.html", S + "/a/b/x&y.html", "x%26y.html"},
      {"escaped UTF-8", H + "/a/b/caf%C3%A9.html", S + "/a/b/" + cafe + ".html", "caf%C3%A9.html"},
      {"raw UTF-8", H + "/a/b/" + cafe + ".html", S + "/a/b/" + cafe + ".html", "caf%C3%A9.html"},
      {"UTF-8 outside code page 932", H + "/i/" + yoshi + ".png", S + "/i/" + yoshi + ".png",
       "../../i/%F0%A0%AE%B7.png"},
      {"emoji", H + "/a/b/%F0%9F%98%80.html", S + "/a/b/" + grin + ".html", "%F0%9F%98%80.html"},
      {"Shift_JIS name", H + "/a/b/" + nihon + ".html", S + "/a/b/" + nihon + ".html",
       nihonUtf8 + ".html"},
      {"five-digit port", "http://site.example:23458/js/s7.js", S + "/js/s7.js", "../../js/s7.js"},
      {"port 80", "http://site.example:80/a/b/d.html", S + "/a/b/d.html", "d.html"},
      {"https maps to the same folder", "https://site.example/a/b/d.html", S + "/a/b/d.html",
       "d.html"},
      {"another server", "http://other.example/p/q.html", "other.example/p/q.html",
       "../../../other.example/p/q.html"},
      {"single-label host", "http://localhost:8080/a.html", "localhost/a.html",
       "../../../localhost/a.html"},
      {"colon, asterisk and bar", H + "/a/b/x:y*z|w.html",
       S + "/a/b/x" + kFullColon + "y" + kFullAsterisk + "z" + kFullBar + "w.html",
       "x%EF%BC%9Ay%EF%BC%8Az%EF%BD%9Cw.html"},
      {"escaped dot-dot stays a name", H + "/a/b/%2e%2e", S + "/a/b/...html", "...html"},
      {"escaped dot-dot directory", H + "/a/%2e%2e/x.html", S + "/a/_../x.html", "../_../x.html"},
      {"shares no directory", H + "/z/y.html", S + "/z/y.html", "../../z/y.html"},
      {"deeper below", H + "/a/b/c/d/e.html", S + "/a/b/c/d/e.html", "c/d/e.html"},
      {"sibling of a directory", H + "/a/bb/e.html", S + "/a/bb/e.html", "../bb/e.html"},
      {"start URL without extension", H + "/a/readme", S + "/a/readme/index.html",
       "../readme/index.html", true},
      {"start URL without extension at the root", H + "/python", S + "/python/index.html",
       "../../python/index.html", true},
      {"start URL with an extension", H + "/a/b/d.html", S + "/a/b/d.html", "d.html", true},
      {"start URL ending in /", H + "/a/b/dir/", S + "/a/b/dir/index.html", "dir/index.html", true},
      {"start URL with a query", H + "/a/b/page?x", S + "/a/b/page_x", "page_x", true},
  };
  Settings settings;
  // The page URLs that links are written from; a non-empty second element marks the page as a
  // start URL. They cover a normal page, the root, a page on another server with a port, and an
  // extension-less start URL.
  const std::string pages[][2] = {
      {H + "/a/b/c.html", ""},
      {H + "/", "start"},
      {"http://other.example:8443/deep/x/y/z", ""},
      {H + "/a/readme", "start"},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string saved = UrlToLocalPath(c.url, "/save", c.isStart, settings);
    EXPECT_EQ(saved, "/save/" + c.saved);
    // The literal link is compared only for the page H/a/b/c.html; the other pages are checked by
    // resolution.
    EXPECT_EQ(RelativeLocalLink(H + "/a/b/c.html", false, c.url, c.isStart, settings), c.fromPage);
    for (const auto& page : pages) {
      SCOPED_TRACE(page[0]);
      const bool start = !page[1].empty();
      const std::string link = RelativeLocalLink(page[0], start, c.url, c.isStart, settings);
      EXPECT_TRUE(IsPlainLink(link)) << link;
      // The page's own path is mapped with its start flag. The start page H/a/readme is saved as
      // ".../readme/index.html", so its links are resolved one folder deeper than its URL
      // suggests.
      const std::string pagePath = UrlToLocalPath(page[0], "/save", start, settings);
      EXPECT_EQ(BrowserResolve(platform::fs::ToNativePath(pagePath), link),
                platform::fs::ToNativePath(saved))
          << link;
    }
  }
}

// A 600-character query forces a shortened name. The link must use that same short name, and
// because it is relative it stays under 255 bytes.
TEST(RelativeLocalLinkTest, OverlongNamesAgreeWithTheSavedFile) {
  Settings settings;
  const std::string target = H + "/a/search?q=" + std::string(600, 'q');
  const std::string saved = UrlToLocalPath(target, "/save", false, settings);
  const std::string link = RelativeLocalLink(H + "/a/b/c.html", false, target, false, settings);
  EXPECT_EQ(BrowserResolve("/save/site.example/a/b/c.html", link), saved);
  EXPECT_LT(link.size(), 255u);
}

// RelativeLocalLink reads the same Settings as UrlToLocalPath. s_DefaultPage names the file for a
// directory URL. b_DontConvPercent keeps "%20" literally in the saved name, so the link escapes
// that '%' as "%2520". b_ReplaceURL with l_ReplaceURL rewrites "/old/" into "/new/" in the target.
TEST(RelativeLocalLinkTest, SettingsOfTheMappingApply) {
  Settings settings;
  settings.s_DefaultPage = "default.htm";
  EXPECT_EQ(RelativeLocalLink(H + "/a/", true, H + "/a/d/", false, settings), "d/default.htm");
  settings.b_DontConvPercent = 1;
  EXPECT_EQ(RelativeLocalLink(H + "/a/", true, H + "/a/x%20y.html", false, settings),
            "x%2520y.html");
  settings.b_ReplaceURL = 1;
  settings.l_ReplaceURL = {"/old/", "/new/"};
  EXPECT_EQ(RelativeLocalLink(H + "/a/", true, H + "/old/p.html", false, settings),
            "../new/p.html");
}

}  // namespace
