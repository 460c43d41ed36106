#include "web/link_rewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/fake_link_context.h"

namespace {

// The page is http://www.site.example/a/b/c.html: four directory prefixes,
// three levels below the save directory.
struct RewriteCase {
  const char* name;
  const char* value;
  bool hrefRule;
  const char* expected;  // nullptr: left as it was
};

void ExpectRewrites(const std::vector<RewriteCase>& cases, const RewriteRules& rules) {
  for (const RewriteCase& c : cases) {
    std::string value = c.value;
    const bool changed = RewriteValue(value, c.hrefRule, rules);
    if (c.expected == nullptr) {
      EXPECT_FALSE(changed) << c.name << ": became " << value;
      EXPECT_EQ(value, c.value) << c.name;
    } else {
      EXPECT_TRUE(changed) << c.name;
      EXPECT_EQ(value, c.expected) << c.name;
    }
  }
}

TEST(RewriteValueTest, MakesLinksRelativeToTheSavedPage) {
  FakeLinkContext context;
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  ExpectRewrites(
      {
          {"own directory", "http://www.site.example/a/b/d.html", true, "d.html"},
          {"one level up", "http://www.site.example/a/x.gif", false, "../x.gif"},
          {"other server", "http://other.example/p/q.html", true,
           "../../../other.example/p/q.html"},
          {"root-relative", "/img/a.gif", false, "../../img/a.gif"},
          {"directory", "dir/", true, "dir/index.html"},
          {"parent directory", "../", true, "../index.html"},
          {"extension-less page", "dir/page", true, "dir/page.html"},
          {"fragment", "page#sec", true, "page.html#sec"},
          {"query", "list.cgi?a=1", true, "list.cgi_a=1"},
          {"fragment alone", "#top", true, nullptr},
          {"src without / and .", "abc", false, nullptr},
          {"unchanged name", "d.html", true, nullptr},
          {"port number", "http://other.example:8080/x.html", false,
           "../../../other.example/x.html"},
          {"bare host", "http://other.example", true, "../../../other.example/index.html"},
          {"leading ./", "./img/a.gif", false, "img/a.gif"},
          {"jump link", "jump.cgi?url=http://other.example/x.html&id=1", false,
           "../../../other.example/x.html"},
          {"two http:", "http://www.site.example/http://other.example/y.gif", false,
           "../../../other.example/y.gif"},
          {"not a link", "what? a.b", false, "what_ a.b"},
          {"local-name characters", "a*b|c.gif", false,
           "a\x81\x96"
           "b\x81\x62"
           "c.gif"},
          {"ideographic space at the end", "a.gif\x81\x40", false, "a.gif"},
          {"scheme-relative", "//other.example/z.gif", false, "../../../other.example/z.gif"},
          {"query only", "?x=1", true, "_x=1"},
      },
      rules);
}

// https names the same local files as http; other schemes are never
// fetched, so their values stay exactly as the page has them.
TEST(RewriteValueTest, HttpsLikeHttpAndOtherSchemesKept) {
  FakeLinkContext context;
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  ExpectRewrites(
      {
          {"https, own directory", "https://www.site.example/a/b/d.html", true, "d.html"},
          {"https, one level up", "https://www.site.example/a/x.gif", false, "../x.gif"},
          {"https, other server", "https://other.example/p/q.html", true,
           "../../../other.example/p/q.html"},
          {"mailto", "mailto:me@site.example", true, nullptr},
          {"ftp", "ftp://files.example/x", true, nullptr},
          {"ftp with a name", "ftp://files.example/x.zip", false, nullptr},
          {"javascript", "javascript:go('a')", true, nullptr},
          {"data", "data:text/plain,hello", true, nullptr},
          {"tel", "tel:+81-3-0000-0000", true, nullptr},
          {"capital scheme is not fetched", "HTTP://WWW.SITE.EXAMPLE/a/b/d", true, nullptr},
      },
      rules);

  FakeLinkContext secure;
  secure.pageUrl = "https://www.site.example/a/b/c.html";
  const RewriteRules secureRules = MakeRewriteRules(secure, BaseTagState{});
  ExpectRewrites(
      {
          {"https page, https link", "https://www.site.example/a/b/d.html", true, "d.html"},
          {"https page, http link", "http://www.site.example/a/d.html", true, "../d.html"},
          {"https page, scheme-relative", "//other.example/z.gif", false,
           "../../../other.example/z.gif"},
          {"https page, root-relative", "/img/a.gif", false, "../../img/a.gif"},
      },
      secureRules);
}

TEST(RewriteValueTest, AppliesTheBaseTagToRelativeValues) {
  FakeLinkContext context;
  const RewriteRules rules =
      MakeRewriteRules(context, BaseTagState{true, "http://www.site.example/x/y/"});
  ExpectRewrites(
      {
          {"relative", "d.html", true, "../../x/y/d.html"},
          {"climbing", "../e.html", true, "../../x/e.html"},
          {"root-relative keeps the page's host", "/img/a.gif", false, "../../img/a.gif"},
          {"absolute", "http://www.site.example/a/b/d.html", true, "d.html"},
      },
      rules);
}

TEST(RewriteValueTest, ModeOneChangesOnlyAcceptedServers) {
  FakeLinkContext context;
  context.settings.n_RewriteHTML = 1;
  RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  ExpectRewrites(
      {
          {"other server stays absolute", "http://other.example/p.html", true, nullptr},
          {"under the base URL", "http://www.site.example/a/b/d.html", true, "d.html"},
          {"relative", "dir/", true, "dir/index.html"},
      },
      rules);

  context.settings.b_AcceptURL = 1;
  context.settings.l_AcceptList = {"http://other.example/*"};
  rules = MakeRewriteRules(context, BaseTagState{});
  ExpectRewrites(
      {{"accepted server", "http://other.example/p.html", true, "../../../other.example/p.html"}},
      rules);
}

TEST(RewriteValueTest, PageAtTheServerRootHasNoWayUpForRootRelativeValues) {
  FakeLinkContext context;
  context.pageUrl = "http://www.site.example/c.html";
  const RewriteRules rules = MakeRewriteRules(context, BaseTagState{});
  ExpectRewrites({{"root-relative", "/img/a.gif", false, "img/a.gif"},
                  {"other server", "http://other.example/", true, "../other.example/index.html"}},
                 rules);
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
  for (const Case& c : std::vector<Case>{
           {"switched off", 0, "http://s.example/a.html", "<html><body>a page of text"},
           {"no URL", 1, "", "<html><body>a page of text"},
           {"20 bytes", 1, "http://s.example/a.html", "<html><body>20 bytes"},
       }) {
    settings.b_SavedFrom = c.savedFrom;
    MemBuffer unchanged(c.page);
    AddSavedFromMark(unchanged, c.url, settings);
    EXPECT_EQ(unchanged.str(), c.page) << c.name;
  }
}

}  // namespace
