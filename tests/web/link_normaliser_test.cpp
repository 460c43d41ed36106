/*
 * Tests NormaliseLink and CheckLink, which turn a raw link value, in place, into an absolute URL
 * or reject it. RunCases feeds each LinkCase through NormaliseLink with a FakeLinkContext, whose
 * page is H/a/b/c.html unless a test changes pageUrl and pageHost, and an optional BaseTagState.
 * The groups cover resolution against the page, cleaning and filtering of raw values, Japanese
 * byte encodings, ports, the depth limit, base tags and local-file mode. Further groups cover
 * https, CheckLink, and very large inputs that must give a defined result.
 */
#include "web/link_normaliser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_link_context.h"
#include "hex_bytes.h"

namespace {

// The scheme and host of the fake context's default page; tests that move the page to another host
// set pageHost to match.
const std::string H = "http://www.site.example";

struct LinkCase {
  const char* name;
  std::string link;
  std::string expected;  // empty: the link is rejected
};

// The default BaseTagState stands for a page without a base tag.
void RunCases(const std::vector<LinkCase>& cases, const LinkContext& context,
              const BaseTagState& baseTag = {}) {
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string link = c.link;
    const bool accepted = NormaliseLink(link, context, baseTag);
    // Rejection is marked by an empty expectation, so no case can expect an accepted empty link.
    if (c.expected.empty()) {
      EXPECT_FALSE(accepted) << "became " << link;
    } else {
      EXPECT_TRUE(accepted);
      // Comparing only when accepted avoids a second, misleading failure for a rejected link.
      if (accepted) {
        EXPECT_EQ(link, c.expected);
      }
    }
  }
}

// Links found on the page H/a/b/c.html.
TEST(NormaliseLinkTest, ResolvesAgainstThePage) {
  // The page directory /a/b has two segments, so two "../" reach the host root and a third is
  // rejected. An absolute link's "../" instead stops at its root. Doubled slashes collapse, a
  // query's trailing "/" is dropped, and a saved ".cgi_" name gets its "?" back.
  const std::vector<LinkCase> cases = {
      {"same directory", "d.html", H + "/a/b/d.html"},
      {"leading ./", "./d.html", H + "/a/b/d.html"},
      {"subdirectory", "x/y.gif", H + "/a/b/x/y.gif"},
      {"one up", "../d.html", H + "/a/d.html"},
      {"two up", "../../img/a.gif", H + "/img/a.gif"},
      {"three up climbs above the host", "../../../x.gif", ""},
      {"four up", "../../../../x.gif", ""},
      {"five up empties the directory", "../../../../../x.gif", ""},
      {"inner ../ drops the segment before it", "x/../y.html", H + "/a/b/y.html"},
      {"inner ../ after a leading one", "../x/../y.html", H + "/a/y.html"},
      {"two inner ../ climb the page directory", "x/../../y.html", H + "/a/y.html"},
      {"inner ./ segment", "x/./y.html", H + "/a/b/x/y.html"},
      {"inner ../ of an absolute link", "http://other.example/p/q/../r.html",
       "http://other.example/p/r.html"},
      {"absolute ../ stops at the root", "http://other.example/../r.html",
       "http://other.example/r.html"},
      {"root-relative", "/img/a.gif", H + "/img/a.gif"},
      {"scheme-relative", "//cdn.example.com/x.js", "http://cdn.example.com/x.js"},
      {"scheme-relative bare host", "//cdn.example.com", "http://cdn.example.com/"},
      {"absolute", "http://other.example/p/q.html", "http://other.example/p/q.html"},
      {"bare host gets its root", "http://other.example", "http://other.example/"},
      {"host without a dot", "http://localhost", "http://localhost/"},
      {"host without a dot, with a path", "http://localhost/a.html", "http://localhost/a.html"},
      {"intranet host with a port", "http://intranet:8080/a/", "http://intranet:8080/a/"},
      {"scheme without a host", "http://", ""},
      {"scheme with an empty host and a path", "http:///", ""},
      {"doubled slashes collapse", "x//y.html", H + "/a/b/x/y.html"},
      {"doubled slashes of an absolute link collapse", "http://other.example//p//q.html",
       "http://other.example/p/q.html"},
      {"query kept", "list.cgi?a=1&b=2", H + "/a/b/list.cgi?a=1&b=2"},
      {"query ending in / loses it", "list.cgi?a=1/", H + "/a/b/list.cgi?a=1"},
      {"saved .cgi_ name restored", "list.cgi_a=1", H + "/a/b/list.cgi?a=1"},
      {"directory link", "dir/", H + "/a/b/dir/"},
  };
  FakeLinkContext context;
  RunCases(cases, context);
}

TEST(NormaliseLinkTest, CleansAndFiltersRawValues) {
  // White space and CR, LF and TAB are removed anywhere, even inside the name. Backslashes become
  // slashes, except that a trailing one is dropped. The value is cut at ">" and at the first "#",
  // and a value that is only a fragment is rejected. Other cases are rejected too: schemes other
  // than http, control bytes, quotes, "<", "|", a trailing dot, an extension ending in punctuation
  // unless a query follows, values under two characters, a colon in the path and a file name
  // starting with a dot. Port 80 is dropped and a port of letters is rejected.
  const std::vector<LinkCase> cases = {
      {"white space, CR LF and TAB", "  d.\r\nht\tml \t", H + "/a/b/d.html"},
      {"backslashes become slashes", "img\\a.gif", H + "/a/b/img/a.gif"},
      {"trailing backslash dropped", "dir\\", H + "/a/b/dir"},
      {"cut at >", "d.html>junk", H + "/a/b/d.html"},
      {"single quotes", "'d.html'", H + "/a/b/d.html"},
      {"fragment cut", "page.html#top", H + "/a/b/page.html"},
      {"fragment alone", "#top", ""},
      {"fragment alone with a dot", "#ftn.idm2035", ""},
      {"fragment with a dot after the name", "os.html#os.stat", H + "/a/b/os.html"},
      {"fragment after a directory", "dir/#sec.1", H + "/a/b/dir/"},
      {"fragment after a query", "list.cgi?a=1#x.y", H + "/a/b/list.cgi?a=1"},
      {"fragment of an absolute link", "http://o.example/p.html#a.b", "http://o.example/p.html"},
      {"only the first # counts", "p.html#a#b.c", H + "/a/b/p.html"},
      {"fragment after white space", "  #x.y ", ""},
      {"javascript", "javascript:void(0)", ""},
      {"mailto", "mailto:a@site.example", ""},
      {"control byte", std::string("d\x01.html"), ""},
      {"NUL byte", std::string("d\0.html", 7), ""},
      {"double quote", "a\"b.html", ""},
      {"less-than", "a<b.html", ""},
      {"ends in a dot", "d.", ""},
      {"extension ends in punctuation", "d.html)", ""},
      {"punctuation allowed with a query", "list.cgi?a=(1)", H + "/a/b/list.cgi?a=(1)"},
      {"extension with a dash", "a.ht-ml", ""},
      {"no extension with ;", "dir;x", ""},
      {"vertical bar", "a|b.html", ""},
      {"quote with =", "a.cgi?x='1'", ""},
      {"empty", "", ""},
      {"one character", "a", ""},
      {"only ./", "./", ""},
      {"ampersand value trimmed to nothing", " & ", ""},
      {"port number", H + ":8080/x.html", H + ":8080/x.html"},
      {"default http port dropped", H + ":80/x.html", H + "/x.html"},
      {"port of letters", H + ":ab/x.html", ""},
      {"colon in the path", H + "/a:b", ""},
      {"hidden file", H + "/.htaccess", ""},
      {"hidden directory", H + "/.dir/a.html", H + "/.dir/a.html"},
      {"other scheme as a relative name", "gopher://other.example/", ""},
  };
  FakeLinkContext context;
  RunCases(cases, context);
}

TEST(NormaliseLinkTest, KeepsJapaneseNamesWhole) {
  // The second and third inputs end in bytes equal to "\" and "|". Their cases show that the
  // trailing byte of a two-byte character is never rewritten or rejected as those characters. The
  // EUC-JP and ISO-2022-JP inputs come out as the Shift_JIS bytes held in nihon and hyouji, while
  // UTF-8 names are kept as they are. A Shift_JIS name without an extension is rejected, but a
  // UTF-8 one is accepted.
  const std::string nihon = HexBytes("93fa967b");           // 日本 in Shift_JIS
  const std::string hyou = HexBytes("955c");                // 表: second byte is "\"
  const std::string po = HexBytes("837c");                  // ポ: second byte is "|"
  const std::string hyouji = HexBytes("8abf8e9a955c8ea6");  // 漢字表示
  const std::vector<LinkCase> cases = {
      {"Shift_JIS name", nihon + ".html", H + "/a/b/" + nihon + ".html"},
      {"second byte 0x5C is no backslash", hyou + ".html", H + "/a/b/" + hyou + ".html"},
      {"second byte 0x7C is no vertical bar", po + ".html", H + "/a/b/" + po + ".html"},
      {"Shift_JIS directory", nihon + "/a.html", H + "/a/b/" + nihon + "/a.html"},
      {"non-ASCII name without extension", nihon, ""},
      {"UTF-8 name without extension", "\xe6\x97\xa5\xe6\x9c\xac",
       H + "/a/b/\xe6\x97\xa5\xe6\x9c\xac"},
      {"UTF-8 name kept, not taken for EUC-JP", "caf\xc3\xa9.html", H + "/a/b/caf\xc3\xa9.html"},
      {"UTF-8 outside code page 932", "\xf0\xa0\xae\xb7.png", H + "/a/b/\xf0\xa0\xae\xb7.png"},
      {"EUC-JP name converted", HexBytes("c6fccbdc") + ".html", H + "/a/b/" + nihon + ".html"},
      {"EUC-JP kanji without kana", HexBytes("b4c1bbfac9bdbca8") + ".html",
       H + "/a/b/" + hyouji + ".html"},
      // 日本 in JIS is "F|K\" between the escapes: converted before the
      // backslash and vertical-bar rules can touch it.
      {"ISO-2022-JP name converted", HexBytes("1b2442467c4b5c1b2842") + ".html",
       H + "/a/b/" + nihon + ".html"},
  };
  FakeLinkContext context;
  RunCases(cases, context);
}

TEST(NormaliseLinkTest, PageHostKeepsItsPort) {
  FakeLinkContext context;
  // pageHost is set along with pageUrl, and root-relative links take their host and port from it.
  context.pageUrl = "http://www.site.example:8080/a/b/c.html";
  context.pageHost = "www.site.example:8080";
  RunCases({{"root-relative", "/img/a.gif", "http://www.site.example:8080/img/a.gif"},
            {"relative", "d.html", "http://www.site.example:8080/a/b/d.html"}},
           context);
}

TEST(NormaliseLinkTest, DepthLimitCountsFromTheStartDirectory) {
  FakeLinkContext context;
  context.settings.n_DownDepth = 1;
  context.settings.n_Depth = 2;
  // Levels are counted as slashes beyond startDirSlashes. H/a/b/d.html has 5 slashes, 2 beyond 3,
  // within n_Depth 2. H/a/b/x/d.html has 6, 3 beyond, and is rejected. A link above the start
  // directory is not limited.
  context.startDirSlashes = 3;  // start URL H/
  RunCases({{"two levels below", "d.html", H + "/a/b/d.html"},
            {"three levels below", "x/d.html", ""},
            {"above the start", "/d.html", H + "/d.html"}},
           context);
  // A zero n_DownDepth turns the depth limit off entirely.
  context.settings.n_DownDepth = 0;
  RunCases({{"limit off", "x/y/z/d.html", H + "/a/b/x/y/z/d.html"}}, context);
}

TEST(NormaliseLinkTest, BaseTagDirectoryReplacesThePageDirectory) {
  FakeLinkContext context;
  // Relative links resolve against the base directory and "../" climbs it. Root-relative links
  // still take the page's host, not the base tag's.
  const BaseTagState base{true, "http://base.example/x/y/"};
  RunCases({{"relative", "p.html", "http://base.example/x/y/p.html"},
            {"one up", "../p.html", "http://base.example/x/p.html"},
            {"two up", "../../p.html", "http://base.example/p.html"},
            {"absolute untouched", "http://o.example/q.html", "http://o.example/q.html"},
            {"root-relative uses the page host", "/r.html", H + "/r.html"}},
           context, base);
  RunCases({{"base tag not found", "p.html", H + "/a/b/p.html"}}, context,
           BaseTagState{false, "http://base.example/x/y/"});
}

TEST(NormaliseLinkTest, LocalFileModeResolvesToPaths) {
  FakeLinkContext context;
  context.localFileMode = true;
  context.pageUrl = "/save/s/index.html";
  context.pageHost = "";
  RunCases({{"relative", "img/a.gif", "/save/s/img/a.gif"},
            {"file scheme", "file:///img/a.gif", "/save/s/img/a.gif"},
            {"one up", "../up.html", "/save/up.html"},
            {"absolute URL unchanged", "http://x.example/a.html", "http://x.example/a.html"}},
           context);
}

// https is handled wherever http is: absolute links keep their scheme, and
// the links of an https page that name no scheme inherit it.
TEST(NormaliseLinkTest, HttpsLinksAndPages) {
  // The default port is dropped only for its own scheme: 443 for https and 80 for http.
  // Scheme-relative links inherit the page's scheme.
  const std::string S = "https://www.site.example";
  RunCases(
      {{"absolute https link", "https://other.example/p/q.html", "https://other.example/p/q.html"},
       {"https bare host gets its root", "https://other.example", "https://other.example/"},
       {"https host without a dot", "https://localhost/a.html", "https://localhost/a.html"},
       {"https default port dropped", "https://other.example:443/a.html",
        "https://other.example/a.html"},
       {"https keeps another port", "https://other.example:8443/a.html",
        "https://other.example:8443/a.html"},
       {"https keeps port 80", "https://other.example:80/a.html",
        "https://other.example:80/a.html"},
       {"http keeps port 443", "http://other.example:443/a.html",
        "http://other.example:443/a.html"},
       {"inner ../ of an https link", "https://other.example/p/../r.html",
        "https://other.example/r.html"},
       {"colon in an https path", "https://other.example/a:b", ""},
       {"http page, scheme-relative", "//cdn.example.com/x.js", "http://cdn.example.com/x.js"}},
      FakeLinkContext{});

  FakeLinkContext https;
  https.pageUrl = S + "/a/b/c.html";
  RunCases({{"relative", "d.html", S + "/a/b/d.html"},
            {"one up", "../d.html", S + "/a/d.html"},
            {"root-relative", "/img/a.gif", S + "/img/a.gif"},
            {"scheme-relative", "//cdn.example.com/x.js", "https://cdn.example.com/x.js"},
            {"scheme-relative bare host", "//cdn.example.com", "https://cdn.example.com/"},
            {"absolute http link stays http", "http://other.example/a.html",
             "http://other.example/a.html"}},
           https);
}

TEST(NormaliseLinkTest, CheckLinkUsesNoBaseTag) {
  FakeLinkContext context;
  std::string link = "http://other.example";
  // With no base tag, CheckLink still gives the bare host its root "/". It rejects an ftp link.
  EXPECT_TRUE(CheckLink(context, link));
  EXPECT_EQ(link, "http://other.example/");
  link = "ftp://other.example/f.zip";
  EXPECT_FALSE(CheckLink(context, link));
}

TEST(NormaliseLinkTest, HugeAndHostileLinksGiveDefinedResults) {
  FakeLinkContext context;
  // The depth limit is switched off so the 20000-level link below is judged on its length and
  // shape alone.
  context.settings.n_DownDepth = 0;
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "ab/";
  std::string link = deep + "x.html";
  ASSERT_TRUE(NormaliseLink(link, context, {}));
  EXPECT_EQ(link, H + "/a/b/" + deep + "x.html");

  std::string climbing;
  // 30000 "../" climb far above the host and are rejected, with or without a base tag.
  for (int i = 0; i < 30000; ++i) climbing += "../";
  link = climbing + "x.html";
  EXPECT_FALSE(NormaliseLink(link, context, {}));

  std::string pairs;
  for (int i = 0; i < 20000; ++i) pairs += "q/../";
  link = "http://other.example/" + pairs + "x.html";
  // 20000 "q/../" pairs cancel out, leaving the root.
  ASSERT_TRUE(NormaliseLink(link, context, {}));
  EXPECT_EQ(link, "http://other.example/x.html");

  link = climbing + "x.html";
  EXPECT_FALSE(NormaliseLink(link, context, BaseTagState{true, "http://base.example/x/"}));

  for (const std::string& raw :
       {std::string(100000, '%'), std::string(100000, '\x82'), std::string(100000, '/'),
        std::string("\x1b$B") + std::string(99999, 'F'), std::string(1, '\x81')}) {
    link = raw;
    // Only a return is required; the result and the accepted flag are ignored.
    NormaliseLink(link, context, {});  // any result, but no fault
  }
}

}  // namespace
