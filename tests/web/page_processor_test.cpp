/*
 * Table-driven tests of the page processor. Each Fixture holds a fetched page, the bytes it should
 * be saved as and the URLs it should push, in order. Check gives every fixture a fresh
 * FakeLinkContext, lets the fixture's callback change it, and runs ProcessBothWays, which already
 * requires the production edits and the in-place reference to agree. Check then compares the
 * result with the fixture and requires exactly one processed page. PathologicalPages and the
 * stop-flag test drive the processor directly, because they need sizes or stop timing that the
 * shared comparison does not cover.
 */
#include "web/page_processor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "web/page_processing.h"

namespace {

// The page is H/a/b/c.html (see FakeLinkContext): links into the page's own
// directory become bare names, the save directory is three levels up.
struct Fixture {
  // Printed with every failed expectation in Check, so it names the failing case inside a table.
  const char* name;
  std::string page;
  std::string expected;
  // Expected URLs in push order, taken from UrlEntry::url; fragments never appear here, e.g.
  // "page#sec" is expected as H("/a/b/page").
  std::vector<std::string> links;
  // Defaults to KIND_PAGE so that most fixtures can stop after their links.
  FileKind kind = KIND_PAGE;
  // Runs on a default-constructed context before processing; when it is null the fixture runs with
  // FakeLinkContext's defaults.
  std::function<void(FakeLinkContext&)> configure = nullptr;
};

// A new context for each fixture keeps settings such as neverSaved or n_RewriteHTML from leaking
// into later fixtures.
void Check(const std::vector<Fixture>& fixtures) {
  for (const Fixture& f : fixtures) {
    FakeLinkContext context;
    // Must run before ProcessBothWays, which copies the context once for each way of editing; a
    // change made afterwards would reach neither run.
    if (f.configure) f.configure(context);
    const Processed result = ProcessBothWays(context, f.page, f.kind);
    EXPECT_EQ(result.page, f.expected) << f.name;
    EXPECT_EQ(result.links, f.links) << f.name;
    // Expected to be 1 even when nothing is reported or rewritten, e.g. for the empty page or
    // KIND_OTHER.
    EXPECT_EQ(result.processedPages, 1) << f.name;
  }
}

// Worked example: from H/a/b/c.html, /a/x.gif is written ../x.gif and root-relative /img/a.gif is
// written ../../img/a.gif. Another server's page is written ../../../other.example/p/q.html,
// without its port. Query marks become "_", "dir/" gains index.html, and "#top" is neither
// reported nor changed. Values already correct relative to the page, such as lowsrc=a.gif, keep
// their bytes but are still reported.
TEST(PageProcessorTest, RewritesTagsAndReportsTheirLinks) {
  Check({
      {"absolute links into the page's tree",
       "<a href=\"http://www.site.example/a/b/d.html\">d</a>"
       "<img src=\"http://www.site.example/a/x.gif\">",
       "<a href=\"d.html\">d</a><img src=\"../x.gif\">",
       {H("/a/b/d.html"), H("/a/x.gif")}},
      {"other server with a port, root-relative image",
       "<a href=\"http://other.example:8080/p/q.html\">q</a><img src=\"/img/a.gif\">",
       "<a href=\"../../../other.example/p/q.html\">q</a><img src=\"../../img/a.gif\">",
       {"http://other.example:8080/p/q.html", H("/img/a.gif")}},
      {"names of hrefs as the mirror stores them",
       "<a href=\"dir/\">1</a><a href=\"dir/page\">2</a><a href=\"page#sec\">3</a>"
       "<a href=\"list.cgi?a=1\">4</a><a href=\"#top\">5</a>",
       "<a href=\"dir/index.html\">1</a><a href=\"dir/page.html\">2</a>"
       "<a href=\"page.html#sec\">3</a><a href=\"list.cgi_a=1\">4</a><a href=\"#top\">5</a>",
       {H("/a/b/dir/"), H("/a/b/dir/page"), H("/a/b/page"), H("/a/b/list.cgi?a=1")}},
      {"substring names and spaces around =",
       "<img lowsrc=a.gif><a href = b.html>",
       "<img lowsrc=a.gif><a href = b.html>",
       {H("/a/b/a.gif"), H("/a/b/b.html")}},
      {"refresh, list and style values",
       "<meta http-equiv=\"refresh\" content=\"0;URL=next.html\">"
       "<param name=\"movie\" value=\"a.swf,b.swf,c.js\">"
       "<div style=\"background:url(bg.gif);\">",
       "<meta http-equiv=\"refresh\" content=\"0;URL=next.html\">"
       "<param name=\"movie\" value=\"a.swf,b.swf,c.js\">"
       "<div style=\"background:url(bg.gif);\">",
       {H("/a/b/next.html"), H("/a/b/a.swf"), H("/a/b/b.swf"), H("/a/b/bg.gif")}},
      {"event handler string",
       "<a href=\"#\" onclick=\"window.open('pop/win.html')\">",
       "<a href=\"#\" onclick=\"window.open('pop/win.html')\">",
       {H("/a/b/pop/win.html")}},
      {"form and image map",
       "<form action=\"/cgi-bin/post.cgi\" method=\"post\">"
       "<area shape=\"rect\" coords=\"0,0,9,9\" href=\"http://www.site.example/a/b/map/1.html\">",
       "<form action=\"../../cgi-bin/post.cgi\" method=\"post\">"
       "<area shape=\"rect\" coords=\"0,0,9,9\" href=\"map/1.html\">",
       {H("/cgi-bin/post.cgi"), H("/a/b/map/1.html")}},
      {"values that are no links keep their bytes",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><img alt=\"what? a.b\" src=\"a.gif\">"
       "<meta name=\"og\" content=\"http://www.site.example/a/b/x.html\">"
       "<input type=\"text\" value=\"http://www.site.example/a/b/v.html\">"
       "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"></svg>",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><img alt=\"what? a.b\" src=\"a.gif\">"
       "<meta name=\"og\" content=\"http://www.site.example/a/b/x.html\">"
       "<input type=\"text\" value=\"http://www.site.example/a/b/v.html\">"
       "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"></svg>",
       {H("/a/b/a.gif")}},
      {"other schemes keep their bytes",
       "<a href=\"mailto:a@b.example?subject=x.y\">m</a><a href=\"javascript:go('a/b.html')\">"
       "<img src=\"data:image/png;base64,AA/B.C\">",
       "<a href=\"mailto:a@b.example?subject=x.y\">m</a><a href=\"javascript:go('a/b.html')\">"
       "<img src=\"data:image/png;base64,AA/B.C\">",
       {}},
      {"tag without =", "<br><hr size>http://x.example/", "<br><hr size>http://x.example/", {}},
  });
}

TEST(PageProcessorTest, WalksCommentsScriptsAndStyles) {
  Check({
      {"an unterminated comment hides nothing after its opening",
       "<!-- <a href=\"http://www.site.example/a/b/a.html\">x</a>",
       "<!-- <a href=\"a.html\">x</a>",
       {H("/a/b/a.html")}},
      {"comments are text",
       "<!-- mirror of http://other.example/x.html <img src=\"no.gif\"> --><p>"
       "<!--><img src=\"yes.gif\"><!---><img src=\"yes2.gif\">",
       "<!-- mirror of http://other.example/x.html <img src=\"no.gif\"> --><p>"
       "<!--><img src=\"yes.gif\"><!---><img src=\"yes2.gif\">",
       {H("/a/b/yes.gif"), H("/a/b/yes2.gif")}},
      {"script strings",
       "<script>var a=\"img/a.gif\"; var b=\"a.b.c\"; f(\"x(y).gif\");"
       " document.write(\"<img src='p/q.gif'>\"); // 'c/no.gif'\n</script>",
       "<script>var a=\"img/a.gif\"; var b=\"a.b.c\"; f(\"x(y).gif\");"
       " document.write(\"<img src='p/q.gif'>\"); // 'c/no.gif'\n</script>",
       {H("/a/b/img/a.gif"), H("/a/b/p/q.gif")}},
      {"a script with a src runs no text of its own",
       "<script src=\"s.js\">'x/no.gif'</script><SCRIPT>'x/yes.gif'</SCRIPT>",
       "<script src=\"s.js\">'x/no.gif'</script><SCRIPT>'x/yes.gif'</SCRIPT>",
       {H("/a/b/s.js"), H("/a/b/x/yes.gif")}},
      {"markup inside a script is no markup",
       "<script>if (a<b) x='<a href=\"p.html\">';</script><a href=\"q.html\">",
       "<script>if (a<b) x='<a href=\"p.html\">';</script><a href=\"q.html\">",
       {H("/a/b/p.html"), H("/a/b/q.html")}},
      {"style block",
       "<style>body{background:url(\"http://www.site.example/a/img/bg.gif\")}"
       "/* url(no.gif) */ @import \"http://www.site.example/a/s.css\";</style>",
       "<style>body{background:url(\"../img/bg.gif\")}"
       "/* url(no.gif) */ @import \"../s.css\";</style>",
       {H("/a/img/bg.gif"), H("/a/s.css")}},
      {"script with an absolute URL",
       "<script>location='http://other.example/';</script>",
       "<script>location='../../../other.example/index.html';</script>",
       {"http://other.example/"}},
      {"title and textarea hold text",
       "<title>a <img src=x.gif></title><textarea><img src=y.gif></textarea><img src=z.gif>",
       "<title>a <img src=x.gif></title><textarea><img src=y.gif></textarea><img src=z.gif>",
       {H("/a/b/z.gif")}},
  });
}

// Rewritten values keep their quote style: double, single or none. Character references are
// decoded before the URL is reported (&amp; to &, &#39; to ', &#32; to space) and are written back
// percent-escaped, e.g. "it&#39;s.gif" becomes it%27s.gif.
TEST(PageProcessorTest, ValuesAreWrittenBackInTheirOwnQuoting) {
  Check({
      {"double, single and no quotes",
       "<a href=\"http://www.site.example/a/b/d.html\">1</a>"
       "<a href='http://www.site.example/a/b/dir/'>2</a>"
       "<a href=http://www.site.example/a/b/e.html>3</a>",
       "<a href=\"d.html\">1</a><a href='dir/index.html'>2</a><a href=e.html>3</a>",
       {H("/a/b/d.html"), H("/a/b/dir/"), H("/a/b/e.html")}},
      {"references decoded for the request, escaped again when written",
       "<a href=\"http://www.site.example/a/b/x y.html?a=1&amp;b=2\">q</a>"
       "<img src='it&#39;s.gif'><img src=http://www.site.example/a/b/y&#32;z.gif>",
       "<a href=\"x%20y.html_a=1%26b=2\">q</a><img src='it%27s.gif'><img src=y%20z.gif>",
       {H("/a/b/x y.html?a=1&b=2"), H("/a/b/it's.gif"), H("/a/b/y z.gif")},
       KIND_PAGE,
       [](FakeLinkContext& c) { c.settings.b_query_href = 1; }},
      {"the fragment stays in the rewritten link",
       "<a href=\"http://www.site.example/a/b/os.html#os.stat\">s</a>",
       "<a href=\"os.html#os.stat\">s</a>",
       {H("/a/b/os.html")}},
  });
}

// URLs listed in neverSaved are still pushed, but the processor does not point the page at a local
// file for them. An absolute value keeps its bytes, fragment included. A relative, root-relative
// or scheme-relative value is replaced by the absolute URL it resolves to from H/a/b/c.html, e.g.
// "../license.html#top" becomes H("/a/license.html#top").
TEST(PageProcessorTest, LinksNeverSavedKeepTheirBytes) {
  Check({
      {"a link the crawl refuses for good, beside one it saves",
       "<a href=\"http://other.example/p.html#x\">o</a>"
       "<a href='http://www.site.example/a/b/d.html'>d</a>"
       "<img srcset=\"http://other.example/i.png 1x, /i2.png 2x\">",
       "<a href=\"http://other.example/p.html#x\">o</a><a href='d.html'>d</a>"
       "<img srcset=\"http://other.example/i.png 1x, ../../i2.png 2x\">",
       {"http://other.example/p.html", H("/a/b/d.html"), "http://other.example/i.png",
        H("/i2.png")},
       KIND_PAGE,
       [](FakeLinkContext& c) {
         // Entries are compared without their fragment: the href ends in "#x", but the listed URL
         // does not.
         c.neverSaved = {"http://other.example/p.html", "http://other.example/i.png"};
       }},
      // From the saved file a relative value would name a file that is
      // never written: it becomes the URL it names on the original page.
      {"relative links the crawl refuses for good point at the web",
       "<a href=\"../license.html#top\">l</a><a href='../bugs.html'>b</a>"
       "<a href=/up.html>u</a><a href=\"//other.example/x.html\">x</a>"
       "<div style=\"background:url('../bg.png')\"><a href=\"d.html\">d</a>",
       "<a href=\"http://www.site.example/a/license.html#top\">l</a>"
       "<a href='http://www.site.example/a/bugs.html'>b</a>"
       "<a href=http://www.site.example/up.html>u</a>"
       "<a href=\"http://other.example/x.html\">x</a>"
       "<div style=\"background:url('http://www.site.example/a/bg.png')\">"
       "<a href=\"d.html\">d</a>",
       {H("/a/license.html"), H("/a/bugs.html"), H("/up.html"), "http://other.example/x.html",
        H("/a/bg.png"), H("/a/b/d.html")},
       KIND_PAGE,
       [](FakeLinkContext& c) {
         // The scheme-relative "//other.example/x.html" is listed with http, the scheme it takes
         // from the page's URL.
         c.neverSaved = {H("/a/license.html"), H("/a/bugs.html"), H("/up.html"),
                         "http://other.example/x.html", H("/a/bg.png")};
       }},
  });
}

// A start URL without an extension is saved as a directory; every link to
// it, from other pages and from the start page itself, names that file.
TEST(PageProcessorTest, LinksToAStartUrlNameItsSavedFile) {
  // The first case shows the difference an extension makes: "/a/readme" becomes
  // ../readme/index.html, while "/a/readme.html" becomes only ../readme.html.
  Check({
      {"from another page",
       "<a href=\"/a/readme\">r</a><a href=\"/a/readme.html\">h</a>",
       "<a href=\"../readme/index.html\">r</a><a href=\"../readme.html\">h</a>",
       {H("/a/readme"), H("/a/readme.html")},
       KIND_PAGE,
       [](FakeLinkContext& c) { c.startUrls = {H("/a/readme")}; }},
      {"from the start page itself",
       "<a href=\"readme#x\">r</a><a href=\"other.html\">o</a><img src=\"/i.png\">",
       "<a href=\"index.html#x\">r</a><a href=\"../other.html\">o</a>"
       "<img src=\"../../i.png\">",
       {H("/a/readme"), H("/a/other.html"), H("/i.png")},
       KIND_PAGE,
       [](FakeLinkContext& c) {
         // Moving the page to the start URL makes relative links resolve against /a/, while they
         // are written relative to its saved file /a/readme/index.html. So other.html becomes
         // ../other.html, /i.png becomes ../../i.png and "readme#x" becomes index.html#x.
         c.pageUrl = H("/a/readme");
         // Marks this page as a start page; the fixture lists the start URL in startUrls as well.
         c.entryFlags = ENTRY_START | ENTRY_BASE;
         c.startUrls = {H("/a/readme")};
       }},
  });
}

// With onePageOnly both cases are rewritten to the same bytes, but only the page carrying
// ENTRY_START pushes its links.
TEST(PageProcessorTest, OnePageModeRewritesButReportsOnlyForStartPages) {
  const std::string page =
      "<a href=\"http://www.site.example/a/b/d.html\"><style>x{background:url(/i/b.gif)}</style>";
  // Shared expectation: the tag link becomes d.html and the style url() becomes a path two levels
  // up.
  const std::string saved = "<a href=\"d.html\"><style>x{background:url(../../i/b.gif)}</style>";
  Check({
      {"page reached from the start page",
       page,
       saved,
       {},
       KIND_PAGE,
       [](FakeLinkContext& c) { c.onePageOnly = true; }},
      {"start page",
       page,
       saved,
       {H("/a/b/d.html"), H("/i/b.gif")},
       KIND_PAGE,
       [](FakeLinkContext& c) {
         // The same switch as in the first case, so the start flags are the only difference
         // between the two.
         c.onePageOnly = true;
         c.entryFlags = ENTRY_START | ENTRY_BASE;
       }},
  });
}

// Mode 0 rewrites both links, including the other server's. With n_RewriteHTML 1 the other-server
// link keeps its absolute bytes while the site's own link becomes ../d.html. Mode 2 leaves every
// byte. In all three modes the same two links are pushed and the URL inside the comment is never
// touched.
TEST(PageProcessorTest, RewriteModes) {
  const std::string page =
      "<a href=\"http://other.example/p.html\">o</a><a href=\"http://www.site.example/a/d.html\">"
      "<!-- http://other.example/ -->";
  Check({
      {"mode 0",
       page,
       "<a href=\"../../../other.example/p.html\">o</a><a href=\"../d.html\">"
       "<!-- http://other.example/ -->",
       {"http://other.example/p.html", H("/a/d.html")}},
      {"mode 1: only accepted servers, no regions",
       page,
       "<a href=\"http://other.example/p.html\">o</a><a href=\"../d.html\">"
       "<!-- http://other.example/ -->",
       {"http://other.example/p.html", H("/a/d.html")},
       KIND_PAGE,
       [](FakeLinkContext& c) { c.settings.n_RewriteHTML = 1; }},
      {"mode 2: nothing",
       page,
       page,
       {"http://other.example/p.html", H("/a/d.html")},
       KIND_PAGE,
       [](FakeLinkContext& c) { c.settings.n_RewriteHTML = 2; }},
  });
}

// An absolute base tag is cut out and used for resolving, so d.html resolves to H("/x/y/d.html")
// and is written ../../x/y/d.html from /a/b/. A base without a scheme is kept and ignored. Mode 2
// resolves against the base but keeps the tag.
TEST(PageProcessorTest, BaseTag) {
  Check({
      {"absolute base: cut out, links resolve against it",
       "<head><base href=\"http://www.site.example/x/y/z.html\"></head><a href=\"d.html\">",
       "<head></head><a href=\"../../x/y/d.html\">",
       {H("/x/y/d.html")}},
      {"base without a scheme is kept as it is",
       "<head><base href=\"x/y/\"></head><a href=\"d.html\">",
       "<head><base href=\"x/y/\"></head><a href=\"d.html\">",
       {H("/a/b/d.html")}},
      {"mode 2 reads the base but keeps it",
       "<base href=\"http://www.site.example/x/\"><a href=\"d.html\">",
       "<base href=\"http://www.site.example/x/\"><a href=\"d.html\">",
       {H("/x/d.html")},
       KIND_PAGE,
       [](FakeLinkContext& c) { c.settings.n_RewriteHTML = 2; }},
  });
}

// With b_SavedFrom a comment holding the page's URL and a CRLF goes before the first byte, in mode
// 0 and in mode 1. A page that already starts with such a comment gets no second one, and a
// KIND_CSS file never gets one.
TEST(PageProcessorTest, SavedFromMark) {
  // Reused by the cases that need nothing but the mark turned on.
  auto savedFrom = [](FakeLinkContext& c) { c.settings.b_SavedFrom = 1; };
  Check({
      {"the mark keeps the page's URL",
       "<html><body>hello world</body></html>",
       "<!-- saved from URL: http://www.site.example/a/b/c.html -->\r\n"
       "<html><body>hello world</body></html>",
       {},
       KIND_PAGE,
       savedFrom},
      {"mode 1 keeps it",
       "<html><body>hello world</body></html>",
       "<!-- saved from URL: http://www.site.example/a/b/c.html -->\r\n"
       "<html><body>hello world</body></html>",
       {},
       KIND_PAGE,
       [](FakeLinkContext& c) {
         // Both switches are set so that only the mode differs from the first case.
         c.settings.b_SavedFrom = 1;
         c.settings.n_RewriteHTML = 1;
       }},
      {"a page that has a mark gets no second one",
       "<!-- saved from URL: ../../../www.site.example/a/b/c.html -->\r\n<html></html>",
       "<!-- saved from URL: ../../../www.site.example/a/b/c.html -->\r\n<html></html>",
       {},
       KIND_PAGE,
       savedFrom},
      {"no mark on a style sheet",
       "a{background:url(b.png)} and more text",
       "a{background:url(b.png)} and more text",
       {H("/a/b/b.png")},
       KIND_CSS,
       savedFrom},
  });
}

// The rule removes everything from the opening marker through the closing marker, both markers
// included. The link inside the block is never pushed, so removal happens before links are
// collected. The block stays when b_CM_Delete is 0 and in mode 2, and its link is then reported.
TEST(PageProcessorTest, AdvertisingBlocksGoBeforeTheWalk) {
  // A single rule string with ';'-separated fields; it is reused by later cases through their
  // by-reference captures.
  auto rule = [](FakeLinkContext& c) {
    c.settings.l_CM_Del = {"site.example;<!-- ad -->;0;<!-- /ad -->;0;0;0"};
  };
  const std::string page =
      "<p><!-- ad --><a href=\"http://ads.example/x.html\">ad</a><!-- /ad --><a href=\"e.html\">";
  Check({
      {"block removed, its link never reported",
       page,
       "<p><a href=\"e.html\">",
       {H("/a/b/e.html")},
       KIND_PAGE,
       rule},
      {"switched off",
       page,
       "<p><!-- ad --><a href=\"../../../ads.example/x.html\">ad</a><!-- /ad -->"
       "<a href=\"e.html\">",
       {"http://ads.example/x.html", H("/a/b/e.html")},
       KIND_PAGE,
       [&](FakeLinkContext& c) {
         // The rule comes first and the override after it, so the override is the only difference
         // from the first case.
         rule(c);
         c.settings.b_CM_Delete = 0;
       }},
      {"not in mode 2",
       page,
       page,
       {"http://ads.example/x.html", H("/a/b/e.html")},
       KIND_PAGE,
       [&](FakeLinkContext& c) {
         // Same rule, but in rewrite mode 2 the page keeps every byte and both links are still
         // pushed.
         rule(c);
         c.settings.n_RewriteHTML = 2;
       }},
  });
}

// A constant pool: a file name, a class name and a package name, each
// after its length bytes.
const std::string kClassFile = std::string("\xca\xfe\xba\xbe\x01\x00\x0b", 7) + "img/ico.gif" +
                               std::string("\x07\x00\x02\x01\x00\x10", 6) + "java/lang/Object" +
                               std::string("\x01\x00\x0f", 3) + "com.example.Foo" +
                               std::string(1, '\0');

// KIND_QUERY content that starts with <html> is treated as a page, and ASX is rewritten like one.
// Script files and RealAudio metafiles only report their links and keep their bytes. A metafile's
// URL is found after a leading LF too. Script strings and the class file's path are expected under
// /a/ rather than the page's /a/b/. From the class file only the path-like constant is reported,
// and KIND_OTHER is neither scanned nor changed.
TEST(PageProcessorTest, KindsOtherThanPages) {
  Check({
      {"content sniffing makes a CGI result a page",
       "<html><a href=\"http://www.site.example/a/b/d.html\">",
       "<html><a href=\"d.html\">",
       {H("/a/b/d.html")},
       KIND_QUERY},
      {"ASX is walked like a page",
       "<asx><ref href=\"http://www.site.example/a/v.asf\"/></asx>",
       "<asx><ref href=\"../v.asf\"/></asx>",
       {H("/a/v.asf")},
       KIND_ASX},
      {"script file: strings resolve against the page that runs it, bytes kept",
       "var u = \"http://other.example/a.js\"; document.write('<a href=\"x/y.html\">');"
       " var s = 'sys.path'; // 'no/c.gif'",
       "var u = \"http://other.example/a.js\"; document.write('<a href=\"x/y.html\">');"
       " var s = 'sys.path'; // 'no/c.gif'",
       {"http://other.example/a.js", H("/a/x/y.html")},
       KIND_SCRIPT},
      {"style sheet: @import chain, comments skipped",
       "@import url(\"base.css\"); @import 'http://www.site.example/t/x.css';\n"
       "/* a{background:url(no.gif)} */ a{background:url(/img/a.gif)}",
       "@import url(\"base.css\"); @import '../../t/x.css';\n"
       "/* a{background:url(no.gif)} */ a{background:url(../../img/a.gif)}",
       {H("/a/b/base.css"), H("/t/x.css"), H("/img/a.gif")},
       KIND_CSS},
      {"style sheet",
       "a{background:url(/img/a.gif)} b{background:url(\"b.png\")}",
       "a{background:url(../../img/a.gif)} b{background:url(\"b.png\")}",
       {H("/img/a.gif"), H("/a/b/b.png")},
       KIND_CSS},
      {"RealAudio metafile",
       "http://www.site.example/live.rm\r\nsecond line",
       "http://www.site.example/live.rm\r\nsecond line",
       {H("/live.rm")},
       KIND_RAM},
      {"RealAudio metafile starting with LF",
       "\nhttp://www.site.example/live.rm",
       "\nhttp://www.site.example/live.rm",
       {H("/live.rm")},
       KIND_RAM},
      {"Java class", kClassFile, kClassFile, {H("/a/img/ico.gif")}, KIND_APPLET},
      {"other kinds are left alone",
       "<a href=\"http://x.example/\">",
       "<a href=\"http://x.example/\">",
       {},
       KIND_OTHER},
  });
}

// The expected bytes show that the page is converted before scanning. The text keeps the converted
// bytes, the href is written percent-escaped, and the reported URL holds the converted bytes
// without escapes.
TEST(PageProcessorTest, ConvertsEucPagesBeforeScanning) {
  Check({{"EUC-JP page",
          "<p>\xa4\xa2</p><a href=\"\xa4\xa2.html\">",
          "<p>\x82\xa0</p><a href=\"%E3%81%82.html\">",
          {H("/a/b/\x82\xa0.html")}}});
}

// An unterminated tag ends the walk with nothing reported. An unterminated quote ends at the tag's
// '>'. NUL bytes become spaces, written as %20 inside a link. A lone byte of 0x80 or above is kept
// as it is. An unterminated url( reports nothing.
TEST(PageProcessorTest, UntrustedBytesGiveDefinedResults) {
  // Sizes the quadratic reference still checks quickly; PathologicalPages
  // below runs larger ones.
  std::string giantTag = "<a ";
  // 500 attributes before the href, so the href is reached only after a long scan of the tag.
  for (int i = 0; i < 500; ++i) giantTag += "x=1 ";
  std::string giantTagWithoutHref = "<img ";
  // Same length, but with no href, so the processor must still find the src at the end among the
  // 500 other values.
  for (int i = 0; i < 500; ++i) giantTagWithoutHref += "x=1 ";
  std::string manyComments;
  // Each repeat opens a comment, a script and a style and never closes any of them; the
  // expectation is no change and no links.
  for (int i = 0; i < 500; ++i) manyComments += "<!--<script<style";
  Check({
      {"unterminated tag ends the walk",
       "<a href=\"http://www.site.example/a/b/d.html\"",
       "<a href=\"http://www.site.example/a/b/d.html\"",
       {}},
      {"unterminated quote ends at the tag",
       "<a href=\"http://www.site.example/a/b/d.html>x",
       "<a href=\"d.html>x",
       {H("/a/b/d.html")}},
      {"NUL bytes become spaces",
       std::string("<a href=\"a\0b.html\">\0", 20),
       "<a href=\"a%20b.html\"> ",
       {H("/a/b/a b.html")}},
      {"lone lead byte at the end",
       "<a href=\"a.html\">\x82",
       "<a href=\"a.html\">\x82",
       {H("/a/b/a.html")}},
      {"lead byte before the tag end",
       "<a href=\"a.html\"\x82>",
       "<a href=\"a.html\"\x82>",
       {H("/a/b/a.html")}},
      {"one giant tag",
       giantTag + "href=\"http://www.site.example/a/b/d.html\">",
       giantTag + "href=\"d.html\">",
       {H("/a/b/d.html")}},
      {"one giant tag without href: every value offered",
       giantTagWithoutHref + "src=\"http://www.site.example/a/b/d.gif\">",
       giantTagWithoutHref + "src=\"d.gif\">",
       {H("/a/b/d.gif")}},
      {"thousands of unterminated regions", manyComments, manyComments, {}},
      {"only a <", "<", "<", {}},
      {"empty page", "", "", {}},
      {"unterminated url(",
       "<style>a{background:url(x.gif}</style>",
       "<style>a{background:url(x.gif}</style>",
       {}},
  });
}

// Pages built to make a careless scanner take quadratic time, at a size
// where that would show: processed (without the reference, which is
// quadratic itself) to exactly the expected bytes.
TEST(PageProcessorTest, PathologicalPages) {
  std::string attributes;
  // 20000 attributes, i.e. 120000 bytes of "x=1.5 " before the link at the tag's end.
  for (int i = 0; i < 20000; ++i) attributes += "x=1.5 ";
  std::string regions;
  // Like manyComments, but 20000 times, with a lone 0x82 byte after each group.
  for (int i = 0; i < 20000; ++i) regions += "<!--<script<style\x82";
  std::string srcs;
  // Names that contain "src" but have no '='; only the final src=a.gif counts, so exactly one link
  // is expected.
  for (int i = 0; i < 20000; ++i) srcs += "srcsrc ";
  struct Case {
    const char* name;
    std::string page;
    std::string expected;
    // Only the number of pushes is checked here, not the URLs themselves.
    size_t links;
  };
  const std::vector<Case> cases = {
      {"giant tag with an href at its end",
       "<a " + attributes + "href=\"http://www.site.example/a/b/d.html\">",
       "<a " + attributes + "href=\"d.html\">", 1},
      {"giant tag without href",
       "<img " + attributes + "src=\"http://www.site.example/a/b/d.gif\">",
       "<img " + attributes + "src=\"d.gif\">", 1},
      {"unterminated regions", regions, regions, 0},
      {"names without =", "<img " + srcs + "src=a.gif>", "<img " + srcs + "src=a.gif>", 1},
  };
  // Each case gets a fresh context, as in Check.
  for (const Case& c : cases) {
    FakeLinkContext context;
    MemBuffer page(c.page);
    // A single run, with no comparison between the two ways of editing.
    ProcessPage(context, page, KIND_PAGE);
    EXPECT_EQ(page.str(), c.expected) << c.name;
    EXPECT_EQ(context.pushed.size(), c.links) << c.name;
  }
}

// Sets the stop flag once `stopAfter` links were pushed.
class StoppingContext : public FakeLinkContext {
 public:
  // stopAfter is the number of pushes after which stopRequested is set.
  explicit StoppingContext(size_t stopAfter) : m_stopAfter(stopAfter) {}
  // Records the entry first and then sets the flag, so with stopAfter 2 the flag goes up during
  // the second push, after that link has been counted.
  void PushFoundLink(const UrlEntry& entry) override {
    FakeLinkContext::PushFoundLink(entry);
    if (pushed.size() >= m_stopAfter) stopRequested = true;
  }

 private:
  // Compared with pushed.size() after each push; a value of 0 or 1 sets the flag on the first
  // push.
  size_t m_stopAfter;
};

TEST(PageProcessorTest, StopFlagEndsTheWalkPromptly) {
  std::string page;
  for (int i = 0; i < 1000; ++i) page += "<a href=\"http://www.site.example/a/b/d.html\">";
  // Each way of editing runs on its own, because ProcessBothWays only compares the two with each
  // other and would not show when each stops.
  for (const bool inPlace : {false, true}) {
    StoppingContext context(2);
    MemBuffer buffer(page);
    // Left empty for the run labelled "spliced"; it is replaced only for the in-place run.
    PageProcessor::EditsFactory factory;
    if (inPlace) factory = [](MemBuffer& p) { return std::make_unique<InPlacePageEdits>(p); };
    PageProcessor(context, factory).Process(buffer, KIND_PAGE);
    // Exactly two pushes: the first tag's link, and the second tag's link, during whose push the
    // flag was set.
    EXPECT_EQ(context.pushed.size(), 2u);
    // The link being reported when the flag was set, and everything after
    // it, stay as fetched.
    const std::string tag = "<a href=\"http://www.site.example/a/b/d.html\">";
    // Only the first of the 1000 tags becomes "d.html"; the second tag, although it was pushed,
    // and the 998 after it keep their fetched bytes.
    const std::string expected = "<a href=\"d.html\">" + page.substr(tag.size());
    EXPECT_EQ(buffer.str(), expected) << (inPlace ? "in place" : "spliced");
    // A stopped walk still counts its page as processed.
    EXPECT_EQ(context.processedPages, 1);
  }

  // The flag is already set before processing starts, so not even the first tag is rewritten or
  // reported.
  FakeLinkContext stopped;
  stopped.stopRequested = true;
  const Processed result = ProcessBothWays(stopped, page, KIND_PAGE);
  EXPECT_EQ(result.page, page);
  EXPECT_TRUE(result.links.empty());
}

}  // namespace

namespace {

// A page of the kind the crawler meets: a base tag one level up, a style
// block, a script with paths, frames, an image map, a form and inline
// styles.
TEST(PageProcessorTest, RealisticPageEndToEnd) {
  // The base tag points one level up, to /a/, so relative values resolve under /a/ and are written
  // with a leading ../ from /a/b/. The script's strings are reported but keep their bytes, and
  // ".html" is not taken for a link. bgcolor "#ffffff" is not a link either.
  const std::string page =
      "<html><head><title>Site</title>\r\n"
      "<base href=\"http://www.site.example/a/\">\r\n"
      "<style type=\"text/css\">\r\n"
      "body { background: url(/img/bg.gif) }\r\n"
      "h1 { background: url(\"http://www.site.example/a/img/h1.png\") }\r\n"
      "</style>\r\n"
      "<script language=\"JavaScript\">\r\n"
      "var pics = new Array(\"img/p1.jpg\", \"img/p2.jpg\");\r\n"
      "function go(u) { location.href = u + \".html\"; }\r\n"
      "</script>\r\n"
      "</head>\r\n"
      "<frameset cols=\"20%,*\"><frame src=\"menu.html\" name=\"menu\">"
      "<frame src=\"http://www.site.example/a/main/\" name=\"main\"></frameset>\r\n"
      "<body bgcolor=\"#ffffff\" background=\"img/paper.gif\">\r\n"
      "<img src=\"map.gif\" usemap=\"#m\"><map name=\"m\">"
      "<area shape=\"rect\" coords=\"0,0,9,9\" href=\"http://www.site.example/about/\"></map>\r\n"
      "<form action=\"search.cgi\" method=\"get\"><input type=\"image\" "
      "src=\"/img/go.gif\"></form>\r\n"
      "<p style=\"background:url(img/dot.gif);\">text "
      "<a href=\"http://other.example/x/?q=1\">other</a></p>\r\n"
      "</body></html>\r\n";
  // The base tag's line is left as an empty CRLF line once the tag is cut out. The other server's
  // "?q=1" is written "_q=1", and the directory URLs gain index.html.
  const std::string saved =
      "<html><head><title>Site</title>\r\n"
      "\r\n"
      "<style type=\"text/css\">\r\n"
      "body { background: url(../../img/bg.gif) }\r\n"
      "h1 { background: url(\"../img/h1.png\") }\r\n"
      "</style>\r\n"
      "<script language=\"JavaScript\">\r\n"
      "var pics = new Array(\"img/p1.jpg\", \"img/p2.jpg\");\r\n"
      "function go(u) { location.href = u + \".html\"; }\r\n"
      "</script>\r\n"
      "</head>\r\n"
      "<frameset cols=\"20%,*\"><frame src=\"../menu.html\" name=\"menu\">"
      "<frame src=\"../main/index.html\" name=\"main\"></frameset>\r\n"
      "<body bgcolor=\"#ffffff\" background=\"../img/paper.gif\">\r\n"
      "<img src=\"../map.gif\" usemap=\"#m\"><map name=\"m\">"
      "<area shape=\"rect\" coords=\"0,0,9,9\" href=\"../../about/index.html\"></map>\r\n"
      "<form action=\"../search.cgi\" method=\"get\"><input type=\"image\" "
      "src=\"../../img/go.gif\"></form>\r\n"
      "<p style=\"background:url(../img/dot.gif);\">text "
      "<a href=\"../../../other.example/x/_q=1\">other</a></p>\r\n"
      "</body></html>\r\n";
  // Default context: the page sits at H/a/b/c.html with every setting at its default.
  const Processed result = ProcessBothWays(FakeLinkContext{}, page, KIND_PAGE);
  EXPECT_EQ(result.page, saved);
  // Links come in document order, style block first, and each URL appears once here, as the page
  // names it once.
  EXPECT_EQ(result.links, (std::vector<std::string>{
                              H("/img/bg.gif"),       // style block: url()
                              H("/a/img/h1.png"),     // style block: url()
                              H("/a/img/p1.jpg"),     // script strings
                              H("/a/img/p2.jpg"),     //
                              H("/a/menu.html"),      // frames
                              H("/a/main/"),          //
                              H("/a/img/paper.gif"),  // body background
                              H("/a/map.gif"),        // image map
                              H("/about/"),           //
                              H("/a/search.cgi"),     // form
                              H("/img/go.gif"),       //
                              H("/a/img/dot.gif"),    // inline style
                              "http://other.example/x/?q=1",
                          }));
}

}  // namespace
