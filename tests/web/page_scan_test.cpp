/*
 * Tests ReadBaseTag, which looks in a MemBuffer for a base element with an absolute href, stores
 * its directory in a BaseTagState and, when asked, cuts that tag out of the buffer; it also tests
 * ScriptPageContext, which wraps a link context so a script's links are judged against the page
 * that referred to it.
 */
#include "web/page_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/fake_link_context.h"

namespace {

TEST(ReadBaseTagTest, ReadsAnAbsoluteBaseAndCutsTheTag) {
  struct Case {
    const char* name;
    const char* page;
    bool found;
    const char* directory;
    const char* pageAfter;
  };
  const std::vector<Case> cases = {
      {"absolute", "<head><base href=\"http://b.example/x/y.html\"></head>", true,
       "http://b.example/x/", "<head></head>"},
      {"bare host is its root", "<BASE HREF=http://b.example>x", true, "http://b.example/", "x"},
      {"single quotes, target first", "<base target=_top href='https://b.example/x/'>y", true,
       "https://b.example/x/", "y"},
      {"references decoded", "<base href=\"http&#58;//b.example/x/\">", true, "http://b.example/x/",
       ""},
      {"a name inside another value",
       "<base title=\"href=http://evil.example/\" target=_top><base href=\"http://b.example/\">",
       true, "http://b.example/", "<base title=\"href=http://evil.example/\" target=_top>"},
      {"no scheme", "<base href=\"x/y/\">", false, "", "<base href=\"x/y/\">"},
      {"target only", "<base target=\"_top\">", false, "", "<base target=\"_top\">"},
      {"no >", "<base href=\"http://b.example/\"", false, "", "<base href=\"http://b.example/\""},
      {"empty value", "<base href=\"\">", false, "", "<base href=\"\">"},
      {"a longer tag name", "<basefont href=\"http://b.example/\">", false, "",
       "<basefont href=\"http://b.example/\">"},
      {"none", "<head></head>", false, "", "<head></head>"},
  };
  for (const Case& c : cases) {
    MemBuffer page{std::string_view(c.page)};
    // The state starts as found with a "stale" directory, so each case proves ReadBaseTag
    // overwrites both fields, clearing them when no base is taken.
    BaseTagState state{true, "stale"};
    // The third argument true asks for the tag to be cut; in the "a name inside another value"
    // case the href text inside a title value is ignored, so only the second tag is taken and
    // removed.
    EXPECT_EQ(ReadBaseTag(page, state, true), c.found) << c.name;
    EXPECT_EQ(state.found, c.found) << c.name;
    EXPECT_EQ(state.directory, c.directory) << c.name;
    EXPECT_EQ(page.str(), c.pageAfter) << c.name;
  }
}

// With false the directory is still read but the buffer keeps the tag.
TEST(ReadBaseTagTest, CanKeepTheTag) {
  MemBuffer page(std::string_view("<base href=\"http://b.example/x/\">"));
  BaseTagState state;
  EXPECT_TRUE(ReadBaseTag(page, state, false));
  EXPECT_EQ(state.directory, "http://b.example/x/");
  EXPECT_EQ(page.str(), "<base href=\"http://b.example/x/\">");
}

// When the script has a referrer, it stands in for the page URL and gives the host, port included.
TEST(ScriptPageContextTest, StandsForThePageThatRunsTheScript) {
  FakeLinkContext script;
  script.pageUrl = "http://www.site.example/js/s.js";
  script.pageReferrer = "http://other.example:8080/docs/page.html";
  ScriptPageContext page(script);
  EXPECT_EQ(page.PageUrl(), "http://other.example:8080/docs/page.html");
  EXPECT_EQ(page.PageHost(), "other.example:8080");
  EXPECT_EQ(page.PageReferrer(), "http://other.example:8080/docs/page.html");

  UrlEntry entry;
  entry.url = "http://x.example/";
  // The pushed link reaches the wrapped context, which records it in pushed.
  page.PushFoundLink(entry);
  ASSERT_EQ(script.pushed.size(), 1u);

  // A script fetched as a start URL has no page of its own.
  script.pageReferrer.clear();
  // With no referrer, URL and host come from the script's own URL.
  ScriptPageContext alone(script);
  EXPECT_EQ(alone.PageUrl(), "http://www.site.example/js/s.js");
  EXPECT_EQ(alone.PageHost(), "www.site.example");
}

}  // namespace
