#include "web/page_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/fake_link_context.h"
#include "web/page_processing.h"

namespace {

TEST(ReadValueTest, ReadsQuotedAndPlainValues) {
  struct Case {
    const char* name;
    std::string text;  // the value starts at 0; the limit is the text's end
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"double-quoted", "\"a b.html\" x", "a b.html"},
      {"blanks before", " \t\r\n\"a.html\"", "a.html"},
      {"plain, ends at a space", "a.html b", "a.html"},
      {"plain, ends at a TAB", "a.html\tb", "a.html"},
      {"plain, ends at a quote", "a.html\"b", "a.html"},
      {"single quotes are kept", "'a.html' b", "'a.html'"},
      {"plain to the limit", "a.html", "a.html"},
      {"unterminated quote ends at the limit", "\"a.html", "a.html"},
      {"escaped quote moves the start", "\"x\\\"a.html\" b", "a.html"},
      {"backslash after a double-byte byte", "\"\x95\\\"a.html\"", "\x95\\"},
      {"empty", "\"\"", ""},
      {"nothing", "   ", ""},
  };
  for (const Case& c : cases) {
    const MemBuffer text(c.text);
    const ValueSpan span = ReadValue(text, 0, text.size());
    EXPECT_EQ(text.view().substr(span.start, span.size()), c.expected) << c.name;
  }
}

TEST(ReadValueTest, NeverRunsPastTheLimit) {
  const MemBuffer text(std::string_view("\"a.html\" b"));
  const ValueSpan span = ReadValue(text, 0, 4);
  EXPECT_EQ(span.start, 1);
  EXPECT_EQ(span.end, 4);
}

struct ScanCase {
  const char* name;
  const char* text;
  std::vector<std::string> links;
};

std::vector<std::string> ScanAttributeLinks(const char* text, const char* name, LinkKind kind) {
  FakeLinkContext context;
  const BaseTagState baseTag;
  LinkSink sink(context, baseTag);
  const MemBuffer buffer{std::string_view(text)};
  ScanAttribute(buffer, name, 0, buffer.size(), kind, sink);
  return PushedUrls(context);
}

TEST(ScanAttributeTest, FindsValuesOfNamedAttributes) {
  struct Case {
    const char* name;
    const char* text;
    const char* attribute;
    LinkKind kind;
    std::vector<std::string> links;
  };
  const std::vector<Case> cases = {
      {"substring of a longer name", "img lowsrc=a.gif", "src", LINK_SRC, {H("/a/b/a.gif")}},
      {"spaces around =", "a href = b.html", "href", LINK_HREF, {H("/a/b/b.html")}},
      {"name not followed by =",
       "a srcset x=a.gif src=\"b.gif\"",
       "src",
       LINK_SRC,
       {H("/a/b/b.gif")}},
      {"value shorter than 2", "img src=a", "src", LINK_SRC, {}},
      {"other kinds need a dot", "body background=bg", "background", LINK_OTHER, {}},
      {"list",
       "param value=\"a.swf,b.swf,c.js,x@y.swf\"",
       "value",
       LINK_LIST,
       {H("/a/b/a.swf"), H("/a/b/b.swf")}},
      {"refresh",
       "meta content=\"0;URL=next.html\"",
       "content",
       LINK_REFRESH,
       {H("/a/b/next.html")}},
      {"refresh without url=", "meta content=\"text/html.x\"", "content", LINK_REFRESH, {}},
      {"style", "div style=\"background:url(bg.gif);\"", "style", LINK_STYLE, {H("/a/b/bg.gif")}},
      {"style without );", "div style=\"background:url(bg.gif)\"", "style", LINK_STYLE, {}},
      {"every occurrence",
       "src=a.gif src=b.gif",
       "src",
       LINK_SRC,
       {H("/a/b/a.gif"), H("/a/b/b.gif")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanAttributeLinks(c.text, c.attribute, c.kind), c.links) << c.name;
  }
}

TEST(ScanQuotedStringsTest, ReportsStringsThatLookLikePaths) {
  struct Case {
    const char* name;
    const char* text;
    char quote;
    std::vector<std::string> links;
  };
  const std::vector<Case> cases = {
      {"path", "var a=\"img/a.gif\";", '"', {H("/a/b/img/a.gif")}},
      {"two dots without /", "var a=\"a.b.c\";", '"', {}},
      {"call", "f(\"x(y).gif\")", '"', {}},
      {"document.", "x=\"document.title\"", '"', {}},
      {"escaped quote: the strings inside",
       "x=\"a\\\"b.gif\" y=\"c/d.gif\"",
       '"',
       {H("/a/b/b.gif"), H("/a/b/c/d.gif")}},
      {"markup in single quotes", "w('<img src=\"p/q.gif\">')", '\'', {H("/a/b/p/q.gif")}},
      {"unterminated runs to the end", "x='img/a.gif", '\'', {H("/a/b/img/a.gif")}},
      {"double-byte character holding the quote byte",
       "x='\x83\x27' y='z/a.gif'",
       '\'',
       {H("/a/b/z/a.gif")}},
      {"swf with a query", "m=\"movie/a.swf?x=1\"", '"', {H("/a/b/movie/a.swf")}},
  };
  for (const Case& c : cases) {
    FakeLinkContext context;
    const BaseTagState baseTag;
    LinkSink sink(context, baseTag);
    const MemBuffer buffer{std::string_view(c.text)};
    ScanQuotedStrings(buffer, c.quote, 0, buffer.size(), sink);
    EXPECT_EQ(PushedUrls(context), c.links) << c.name;
  }
}

TEST(ScriptStringTest, RejectsWhatIsNoPath) {
  struct Case {
    const char* input;
    bool passes;
    const char* result;
  };
  const std::vector<Case> cases = {
      {"img/a.gif", true, "img/a.gif"},
      {"a'b.gif", false, nullptr},
      {"'a.gif", true, "'a.gif"},
      {"a+b.gif", false, nullptr},
      {"a", false, nullptr},
      {"f(x).gif", false, nullptr},
      {"window.frames.x", false, nullptr},
      {"a@b.com", false, nullptr},
      {"this.page.x/y", false, nullptr},
      {"a.b.c", false, nullptr},
      {"x/a.b.c", true, "x/a.b.c"},
      {"m.swf?v=1", true, "m.swf"},
      {"go:http://a.example/x.html", true, "http://a.example/x.html"},
  };
  for (const Case& c : cases) {
    std::string s = c.input;
    EXPECT_EQ(PassesScriptStringTest(s), c.passes) << c.input;
    if (c.passes) {
      EXPECT_EQ(s, c.result) << c.input;
    }
  }
}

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
      {"no scheme", "<base href=\"x/y/\">", false, "", "<base href=\"x/y/\">"},
      {"target only", "<base target=\"_top\">", false, "", "<base target=\"_top\">"},
      {"no >", "<base href=\"http://b.example/\"", false, "", "<base href=\"http://b.example/\""},
      {"empty value", "<base href=\"\">", false, "", "<base href=\"\">"},
      {"none", "<head></head>", false, "", "<head></head>"},
  };
  for (const Case& c : cases) {
    MemBuffer page{std::string_view(c.page)};
    BaseTagState state{true, "stale"};
    EXPECT_EQ(ReadBaseTag(page, state, true), c.found) << c.name;
    EXPECT_EQ(state.found, c.found) << c.name;
    EXPECT_EQ(state.directory, c.directory) << c.name;
    EXPECT_EQ(page.str(), c.pageAfter) << c.name;
  }
}

TEST(ReadBaseTagTest, CanKeepTheTag) {
  MemBuffer page(std::string_view("<base href=\"http://b.example/x/\">"));
  BaseTagState state;
  EXPECT_TRUE(ReadBaseTag(page, state, false));
  EXPECT_EQ(state.directory, "http://b.example/x/");
  EXPECT_EQ(page.str(), "<base href=\"http://b.example/x/\">");
}

}  // namespace
