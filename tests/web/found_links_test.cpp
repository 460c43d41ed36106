/*
 * Tests AddFoundLink, which resolves a link found on the FakeLinkContext page H/a/b/c.html,
 * optionally against a base tag. It then filters the link by scheme, length and the
 * board-navigation pattern. A link it keeps is pushed as a UrlEntry with a kind and a referrer,
 * and it returns true only then. A refused link is either recorded in the context's excluded list
 * or dropped without a trace. IsBoardNavigationLink is tested on its own at the end.
 */
#include "web/found_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_link_context.h"

namespace {

const std::string H = "http://www.site.example";

TEST(AddFoundLinkTest, PushesNormalisedLinkWithThePageAsReferrer) {
  FakeLinkContext context;
  // "d.html" resolves against the page's directory /a/b/. A src link becomes KIND_EMBEDDED, with
  // the page URL as its referrer.
  EXPECT_TRUE(AddFoundLink("d.html", LINK_SRC, false, context, {}));
  ASSERT_EQ(context.pushed.size(), 1u);
  EXPECT_EQ(context.pushed[0], (UrlEntry{H + "/a/b/d.html", KIND_EMBEDDED, context.pageUrl, 0}));
  EXPECT_TRUE(context.excluded.empty());
}

TEST(AddFoundLinkTest, TheMarkupDecidesHowTheTargetIsAdmittedAndRead) {
  struct Case {
    LinkKind kind;
    FileKind readAs;
    int entryKind;
    int entryReadAs;
  };
  // href and refresh give KIND_LINK, and the other markups give KIND_EMBEDDED. The read-as kind is
  // kept for CSS and script, while KIND_OTHER becomes -1.
  const std::vector<Case> cases = {
      {LINK_HREF, KIND_OTHER, KIND_LINK, -1},
      {LINK_REFRESH, KIND_OTHER, KIND_LINK, -1},
      {LINK_SRC, KIND_CSS, KIND_EMBEDDED, KIND_CSS},
      {LINK_SRC, KIND_SCRIPT, KIND_EMBEDDED, KIND_SCRIPT},
      {LINK_OTHER, KIND_CSS, KIND_EMBEDDED, KIND_CSS},
      {LINK_LIST, KIND_OTHER, KIND_EMBEDDED, -1},
  };
  for (const Case& c : cases) {
    FakeLinkContext context;
    EXPECT_TRUE(AddFoundLink("x/d.css", c.kind, false, context, {}, c.readAs));
    ASSERT_EQ(context.pushed.size(), 1u);
    EXPECT_EQ(context.pushed[0].kind, c.entryKind) << c.kind;
    EXPECT_EQ(context.pushed[0].readAs, c.entryReadAs) << c.kind;
  }
}

// A site whose names grow with every page cannot grow the queue's URLs
// without end: past the limit a link is listed as excluded.
TEST(AddFoundLinkTest, OverlongUrlsAreExcluded) {
  const std::string base = H + "/a/b/";
  // room is how many characters fit after the base. A name of exactly room characters reaches
  // kMaxQueuedUrlLength and is queued, while room + 1 characters is excluded, recorded with its
  // full URL, and the call returns false.
  const size_t room = kMaxQueuedUrlLength - base.size();
  for (size_t length : {room, room + 1}) {
    SCOPED_TRACE(length);
    FakeLinkContext context;
    // length - 5 letters plus the 5 characters of ".html" makes exactly length characters.
    const std::string name = std::string(length - 5, 'p') + ".html";
    const bool fits = length == room;
    EXPECT_EQ(AddFoundLink(name, LINK_HREF, false, context, {}), fits);
    EXPECT_EQ(context.pushed.size(), fits ? 1u : 0u);
    EXPECT_EQ(context.excluded,
              fits ? std::vector<std::string>{} : std::vector<std::string>{base + name});
  }
}

TEST(AddFoundLinkTest, FlashStringsTakeTheEmbeddingPageAsReferrer) {
  FakeLinkContext context;
  // The third argument marks a string from a Flash movie. Its referrer becomes the embedding page,
  // not the page URL.
  EXPECT_TRUE(AddFoundLink("movie/next.html", LINK_HREF, true, context, {}));
  ASSERT_EQ(context.pushed.size(), 1u);
  EXPECT_EQ(context.pushed[0].referrer, context.pageReferrer);
}

TEST(AddFoundLinkTest, AppliesTheBaseTag) {
  FakeLinkContext context;
  // The base tag's URL replaces the page's directory when a relative link is resolved.
  EXPECT_TRUE(AddFoundLink("p.html", LINK_HREF, false, context, {true, "http://base.example/x/"}));
  ASSERT_EQ(context.pushed.size(), 1u);
  EXPECT_EQ(context.pushed[0].url, "http://base.example/x/p.html");
}

struct FoundCase {
  const char* name;
  std::string link;
  LinkKind kind;
  std::string pushed;    // the queued URL; empty when nothing is queued
  std::string excluded;  // the excluded-links record; empty when none
};

TEST(AddFoundLinkTest, FiltersSchemesWrappersAndBoardLinks) {
  // A jump wrapper gives up the URL in its url= parameter, up to the next "&". ftp and an
  // upper-case scheme are refused and recorded, while javascript: and mailto: vanish with no
  // record. Board links are dropped only in href, and "n" is neither queued nor recorded.
  const std::vector<FoundCase> cases = {
      {"jump wrapper", "jump.cgi?url=http://other.example/a.html&id=1", LINK_HREF,
       "http://other.example/a.html", ""},
      {"https", "https://secure.example/a.html", LINK_HREF, "https://secure.example/a.html", ""},
      {"https jump wrapper", "jump.cgi?url=https://other.example/a.html&id=1", LINK_HREF,
       "https://other.example/a.html", ""},
      {"ftp", "ftp://files.example/f.zip", LINK_SRC, "", "ftp://files.example/f.zip"},
      {"scheme in capitals", "HTTP://WWW.SITE.EXAMPLE/", LINK_HREF, "", "HTTP://WWW.SITE.EXAMPLE/"},
      {"javascript dropped silently", "javascript:void(0)", LINK_HREF, "", ""},
      {"mailto dropped silently", "mailto:a@site.example", LINK_HREF, "", ""},
      {"board link in href", "l50", LINK_HREF, "", ""},
      {"board link in src", "l50", LINK_SRC, H + "/a/b/l50", ""},
      {"board link with ./", "./l50", LINK_HREF, "", ""},
      {"board page number", "read/50", LINK_HREF, "", ""},
      {"number range too long", "1-100", LINK_HREF, H + "/a/b/1-100", ""},
      {"lone n is too short to queue", "n", LINK_HREF, "", ""},
  };
  for (const FoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLinkContext context;
    const bool queued = AddFoundLink(c.link, c.kind, false, context, {});
    // The return value must be true exactly when one entry was pushed.
    EXPECT_EQ(queued, !c.pushed.empty());
    if (c.pushed.empty()) {
      EXPECT_TRUE(context.pushed.empty());
    } else {
      ASSERT_EQ(context.pushed.size(), 1u);
      EXPECT_EQ(context.pushed[0].url, c.pushed);
    }
    if (c.excluded.empty()) {
      EXPECT_TRUE(context.excluded.empty());
    } else {
      EXPECT_EQ(context.excluded, std::vector<std::string>{c.excluded});
    }
  }
}

TEST(BoardNavigationTest, MatchesShortPageNumberLinks) {
  const struct {
    const char* link;
    bool dropped;
  } cases[] = {
      {"l50", true},    {"./l50", true}, {"read/50", true}, {"x/50", true},   {"n-l", true},
      {"1-100", false}, {"n", false},    {"x/", false},     {"x/a50", false}, {"", false},
      {"/12", true},    {"/123", true},  {"/1234", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(IsBoardNavigationLink(c.link), c.dropped);
  }
}

}  // namespace
