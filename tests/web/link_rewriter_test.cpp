/*
 * Tests LocalLinkFor, which maps a link value found on a saved page to the relative path of its
 * local copy. It returns false where the value is to stay as written. MakeRewriteRules builds the
 * RewriteRules from a FakeLinkContext and a base tag, and ExpectLinks runs LocalLinkFor on each
 * LinkCase against them. The saved layout puts each host's files under a directory named after the
 * host, so the default page sits three levels down and another server is reached through
 * "../../../". Links that are never saved or queued become absolute URLs instead. RewriteFlashUrls
 * and AddSavedFromMark are tested at the end.
 */
#include "web/link_rewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/fake_link_context.h"
#include "web/page_processing.h"

namespace {

// The page is http://www.site.example/a/b/c.html, three levels below the
// save directory.
struct LinkCase {
  const char* name;
  const char* value;
  LinkKind kind;
  const char* expected;  // nullptr: left as it was
};

// The base tag is passed both inside rules and as its own argument, taken from rules.baseTag.
void ExpectLinks(const std::vector<LinkCase>& cases, const RewriteRules& rules) {
  for (const LinkCase& c : cases) {
    std::string link;
    const bool changed = LocalLinkFor(c.value, c.kind, rules.baseTag, rules, link);
    if (c.expected == nullptr) {
      EXPECT_FALSE(changed) << c.name << ": became " << link;
    } else {
      EXPECT_TRUE(changed) << c.name;
      EXPECT_EQ(link, c.expected) << c.name;
    }
  }
}

TEST(LocalLinkForTest, MakesLinksRelativeToTheSavedPage) {
  FakeLinkContext context;
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  // Directories get "index.html" and extension-less names get ".html", even for an image. A
  // query's "?" becomes "_", fragments are kept and ports are dropped from the local path. A jump
  // CGI's target URL names the local file. A value already equal to its local name is reported as
  // unchanged.
  ExpectLinks(
      {
          {"own directory", "http://www.site.example/a/b/d.html", LINK_HREF, "d.html"},
          {"one level up", "http://www.site.example/a/x.gif", LINK_SRC, "../x.gif"},
          {"other server", "http://other.example/p/q.html", LINK_HREF,
           "../../../other.example/p/q.html"},
          {"root-relative", "/img/a.gif", LINK_SRC, "../../img/a.gif"},
          {"directory", "dir/", LINK_HREF, "dir/index.html"},
          {"parent directory", "../", LINK_HREF, "../index.html"},
          {"extension-less page", "dir/page", LINK_HREF, "dir/page.html"},
          {"extension-less image", "/photo", LINK_SRC, "../../photo.html"},
          {"fragment", "page#sec", LINK_HREF, "page.html#sec"},
          {"directory with a fragment", "dir/#sec", LINK_HREF, "dir/index.html#sec"},
          {"query", "list.cgi?a=1", LINK_HREF, "list.cgi_a=1"},
          {"fragment alone", "#top", LINK_HREF, nullptr},
          {"unchanged name", "d.html", LINK_HREF, nullptr},
          {"port number", "http://other.example:8080/x.html", LINK_SRC,
           "../../../other.example/x.html"},
          {"five-digit port", "http://other.example:23458/js/s7.js", LINK_SRC,
           "../../../other.example/js/s7.js"},
          {"bare host", "http://other.example", LINK_HREF, "../../../other.example/index.html"},
          {"leading ./", "./img/a.gif", LINK_SRC, "img/a.gif"},
          {"jump link", "jump.cgi?url=http://other.example/x.html&id=1", LINK_SRC,
           "../../../other.example/x.html"},
          {"scheme-relative", "//other.example/z.gif", LINK_SRC, "../../../other.example/z.gif"},
      },
      rules);
}

// https names the same local files as http; other schemes are never
// fetched, so their values stay exactly as the page has them.
TEST(LocalLinkForTest, HttpsLikeHttpAndOtherSchemesKept) {
  FakeLinkContext context;
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  // A capital "HTTP" scheme is not fetched, so that value stays as written like the other non-http
  // schemes.
  ExpectLinks(
      {
          {"https, own directory", "https://www.site.example/a/b/d.html", LINK_HREF, "d.html"},
          {"https, one level up", "https://www.site.example/a/x.gif", LINK_SRC, "../x.gif"},
          {"https, other server", "https://other.example/p/q.html", LINK_HREF,
           "../../../other.example/p/q.html"},
          {"mailto", "mailto:me@site.example", LINK_HREF, nullptr},
          {"ftp", "ftp://files.example/x", LINK_HREF, nullptr},
          {"ftp with a name", "ftp://files.example/x.zip", LINK_SRC, nullptr},
          {"javascript", "javascript:go('a')", LINK_HREF, nullptr},
          {"data", "data:text/plain,hello", LINK_HREF, nullptr},
          {"tel", "tel:+81-3-0000-0000", LINK_HREF, nullptr},
          {"capital scheme is not fetched", "HTTP://WWW.SITE.EXAMPLE/a/b/d", LINK_HREF, nullptr},
      },
      rules);

  FakeLinkContext secure;
  secure.pageUrl = "https://www.site.example/a/b/c.html";
  const RewriteRules secureRules = MakeRewriteRules(secure, BaseTagState{});
  // On an https page, http and https links to the same host map to the same local files.
  ExpectLinks(
      {
          {"https page, https link", "https://www.site.example/a/b/d.html", LINK_HREF, "d.html"},
          {"https page, http link", "http://www.site.example/a/d.html", LINK_HREF, "../d.html"},
          {"https page, scheme-relative", "//other.example/z.gif", LINK_SRC,
           "../../../other.example/z.gif"},
          {"https page, root-relative", "/img/a.gif", LINK_SRC, "../../img/a.gif"},
      },
      secureRules);
}

TEST(LocalLinkForTest, AppliesTheBaseTagToRelativeValues) {
  FakeLinkContext context;
  // "d.html" resolves to /x/y/d.html, two levels up and then down from the page's /a/b/.
  const RewriteRules rules =
      MakeRewriteRules(context, BaseTagState{true, "http://www.site.example/x/y/"});
  ExpectLinks(
      {
          {"relative", "d.html", LINK_HREF, "../../x/y/d.html"},
          {"climbing", "../e.html", LINK_HREF, "../../x/e.html"},
          {"root-relative keeps the page's host", "/img/a.gif", LINK_SRC, "../../img/a.gif"},
          {"absolute", "http://www.site.example/a/b/d.html", LINK_HREF, "d.html"},
      },
      rules);
}

TEST(LocalLinkForTest, ModeOneChangesOnlyAcceptedServers) {
  FakeLinkContext context;
  context.settings.n_RewriteHTML = 1;
  RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  // With n_RewriteHTML at 1, only values under the base URL, relative values or, once b_AcceptURL
  // and l_AcceptList are set, accepted servers are rewritten. At 2 nothing is rewritten.
  // MakeRewriteRules is called again after each settings change before the next check.
  ExpectLinks(
      {
          {"other server stays absolute", "http://other.example/p.html", LINK_HREF, nullptr},
          {"under the base URL", "http://www.site.example/a/b/d.html", LINK_HREF, "d.html"},
          {"relative", "dir/", LINK_HREF, "dir/index.html"},
      },
      rules);

  context.settings.b_AcceptURL = 1;
  context.settings.l_AcceptList = {"http://other.example/*"};
  rules = MakeRewriteRules(context, BaseTagState{});
  ExpectLinks({{"accepted server", "http://other.example/p.html", LINK_HREF,
                "../../../other.example/p.html"}},
              rules);

  context.settings.n_RewriteHTML = 2;
  rules = MakeRewriteRules(context, BaseTagState{});
  ExpectLinks({{"mode 2 rewrites nothing", "dir/", LINK_HREF, nullptr}}, rules);
}

TEST(LocalLinkForTest, PageAtTheServerRoot) {
  FakeLinkContext context;
  context.pageUrl = "http://www.site.example/c.html";
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  // At the root, the page is one level down in the saved layout, so another server needs a single
  // "../".
  ExpectLinks({{"root-relative", "/img/a.gif", LINK_SRC, "img/a.gif"},
               {"other server", "http://other.example/", LINK_HREF, "../other.example/index.html"}},
              rules);
}

// A target the crawl never saves keeps pointing at the web: an absolute
// value as written, a relative one as the URL it names.
TEST(LocalLinkForTest, TargetsNeverSavedPointAtTheWeb) {
  FakeLinkContext context;
  context.neverSaved = {"http://www.site.example/a/license.html", "http://other.example/p.html",
                        "http://www.site.example/up.html"};
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  // An absolute value stays as written, fragment included. Relative, root-relative and
  // scheme-relative values become the absolute URL, with any fragment kept.
  ExpectLinks(
      {
          {"absolute", "http://other.example/p.html#x", LINK_HREF, nullptr},
          {"relative, climbing", "../license.html#top", LINK_HREF,
           "http://www.site.example/a/license.html#top"},
          {"root-relative", "/up.html", LINK_HREF, "http://www.site.example/up.html"},
          {"scheme-relative", "//other.example/p.html", LINK_HREF, "http://other.example/p.html"},
      },
      rules);
}

// Links the crawl reads as no file to fetch, and links it never queues,
// are never saved either: a relative one becomes the URL a browser makes of
// it, so it still works from the copy.
TEST(LocalLinkForTest, LinksNeverQueuedPointAtTheWeb) {
  FakeLinkContext context;
  RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  // 2105 characters, too long to queue, so the link becomes its absolute URL.
  const std::string longName = std::string(2100, 'n') + ".html";
  const std::string longLink = "http://www.site.example/a/b/" + longName;
  ExpectLinks(
      {
          {"colon in the path", "/wiki/Help:Contents#s", LINK_HREF,
           "http://www.site.example/wiki/Help:Contents#s"},
          {"name ending in a dot", "../name.", LINK_HREF, "http://www.site.example/a/name."},
          {"board page-number link", "read/l50", LINK_HREF, "http://www.site.example/a/b/read/l50"},
          {"too long to queue", longName.c_str(), LINK_HREF, longLink.c_str()},
          {"absolute and never queued", "http://www.site.example/wiki/Help:Contents", LINK_HREF,
           nullptr},
          {"a scheme of its own", "javascript:go()", LINK_HREF, nullptr},
      },
      rules);

  // Against the base tag, as the page's links were read.
  rules = MakeRewriteRules(context, BaseTagState{true, "http://www.site.example/x/y/"});
  // A value whose first colon comes before any slash stays as written, as "javascript:go()" does.
  // A colon later in a relative path yields the URL resolved against the base tag.
  ExpectLinks({{"colon, base tag", "Help:x/a:b", LINK_HREF, nullptr},
               {"colon in a relative path, base tag", "w/Help:Contents", LINK_HREF,
                "http://www.site.example/x/y/w/Help:Contents"}},
              rules);
}

// The depth limit stops this crawl, not a later, deeper one: the link is
// not queued but names the file such a crawl saves, and root-relative or
// absolute spellings must not stay dead offline.
TEST(LocalLinkForTest, LinksDeeperThanTheDepthLimitNameTheirFutureFile) {
  FakeLinkContext context;  // the crawl started at H/, 3 slashes
  // n_Depth 1 from the start H/ (3 slashes) admits only H/x/. The c/d/ targets below the page are
  // past it, so they are named but not queued.
  context.settings.n_Depth = 1;
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  ExpectLinks(
      {
          {"absolute", "http://www.site.example/a/b/c/d/e.html", LINK_HREF, "c/d/e.html"},
          {"root-relative", "/a/b/c/d/e.html#s", LINK_HREF, "c/d/e.html#s"},
          {"extension-less", "c/d/e", LINK_HREF, "c/d/e.html"},
          {"already the saved name", "c/d/i.png", LINK_SRC, nullptr},
      },
      rules);

  // Nothing of it is queued.
  const Processed result = ProcessBothWays(context, "<a href=\"/a/b/c/d/e.html\">e</a>", KIND_PAGE);
  // ProcessBothWays runs the processor on the page. Here the root-relative link is rewritten to
  // its future local path, and no link is queued.
  EXPECT_EQ(result.page, "<a href=\"c/d/e.html\">e</a>");
  EXPECT_TRUE(result.links.empty());
}

TEST(RewriteFlashUrlsTest, KeepsEveryStringAtItsLength) {
  struct Case {
    const char* name;
    const char* flashUrl;
    std::string expected;
  };
  // "HTTP://" is replaced too: the search folds ASCII letters.
  const std::string file("\x01http://a.example/x\x00HTTP://b\x00", 29);
  const std::vector<Case> cases = {
      {"server root", "http://s.example/m.swf",
       std::string("\x01    ../a.example/x\x00    ../b\x00", 29)},
      {"one level down", "http://s.example/d/m.swf",
       std::string("\x01 ../../a.example/x\x00 ../../b\x00", 29)},
      {"two levels down: too deep", "http://s.example/d/e/m.swf", file},
  };
  for (const Case& c : cases) {
    FakeLinkContext context;
    context.pageUrl = c.flashUrl;
    MemBuffer buffer(file);
    RewriteFlashUrls(buffer, MakeRewriteRules(context, BaseTagState{}));
    EXPECT_EQ(buffer.str(), c.expected) << c.name;
  }
}

TEST(AddSavedFromMarkTest, StampsAPageOnce) {
  Settings settings;
  settings.b_SavedFrom = 1;
  const std::string page = "<html><body>a page of text</body></html>";
  MemBuffer buffer(page);
  AddSavedFromMark(buffer, "http://s.example/a.html", settings);
  // The mark goes before the page with CRLF, and a second call with the mark present leaves the
  // page as it is.
  const std::string marked = "<!-- saved from URL: http://s.example/a.html -->\r\n" + page;
  EXPECT_EQ(buffer.str(), marked);
  AddSavedFromMark(buffer, "http://s.example/a.html", settings);
  EXPECT_EQ(buffer.str(), marked) << "a second fetch of the page";

  struct Case {
    const char* name;
    int savedFrom;
    const char* url;
    const char* page;
  };
  // Each case leaves the page unchanged: the switch is off, the URL is empty, or the page is only
  // 20 bytes long while the other pages here are 26 or 40.
  for (const Case& c : std::vector<Case>{
           {"switched off", 0, "http://s.example/a.html", "<html><body>a page of text"},
           {"no URL", 1, "", "<html><body>a page of text"},
           {"20 bytes", 1, "http://s.example/a.html", "<html><body>20 bytes"},
       }) {
    // The same Settings is reused, so b_SavedFrom is set again for each case.
    settings.b_SavedFrom = c.savedFrom;
    MemBuffer unchanged(c.page);
    AddSavedFromMark(unchanged, c.url, settings);
    EXPECT_EQ(unchanged.str(), c.page) << c.name;
  }
}

}  // namespace
