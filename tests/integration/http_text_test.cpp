// The byte-level rules of the HTTP client, without a network.
#include "platform/http_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Bytes at or above 0x80, control bytes, space and the characters of the specials case become %XX
// with upper-case hex. ASCII bytes between escaped ones stay literal, as the %83e output shows. An
// existing '%' is never re-escaped, even when no hex digits follow it. Dot segments, reserved
// characters and the fragment pass through untouched.
TEST(EncodeRequestTargetTest, EscapesOnlyWhatARequestLineCannotCarry) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"plain", "http://h/a/b.html?x=1&y=2", "http://h/a/b.html?x=1&y=2"},
      {"space", "http://h/a b.html", "http://h/a%20b.html"},
      {"control bytes", "http://h/a\tb\x7f", "http://h/a%09b%7F"},
      {"shift_jis", "http://h/\x83\x65\x83\x58\x83\x67.html", "http://h/%83e%83X%83g.html"},
      {"specials", "http://h/\"<>\\^`{|}", "http://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"escapes kept", "http://h/a%20b%zz%", "http://h/a%20b%zz%"},
      {"dot segments kept", "http://h/a/../b/./c", "http://h/a/../b/./c"},
      {"reserved kept", "http://h/~u/a;p?q=a+b&r=@:$,!*'()[]#f",
       "http://h/~u/a;p?q=a+b&r=@:$,!*'()[]#f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeRequestTarget(c.in), c.out) << c.name;
  }
}

// Duplicate names match case-insensitively, so a later 'accept' is dropped in favour of 'Accept'.
// Values lose surrounding blanks but keep inner colons and runs of spaces, and an empty value such
// as Referer's still makes a line. Lines without a colon or without a name are skipped. A bare LF
// or a missing final newline still ends a line.
TEST(ParseHeaderBlockTest, SplitsLinesKeepsEmptyValuesAndFirstOfAName) {
  struct Case {
    const char* name;
    std::string block;
    std::vector<HttpHeaderLine> lines;
  };
  const std::vector<Case> cases = {
      {"crawl headers",
       "Accept: */*\r\nAccept-Language: ja\r\nUser-Agent: UA/1.0\r\nReferer: \r\n",
       {{"Accept", "*/*"}, {"Accept-Language", "ja"}, {"User-Agent", "UA/1.0"}, {"Referer", ""}}},
      {"bare LF and no final newline", "A: 1\nB:2", {{"A", "1"}, {"B", "2"}}},
      {"value keeps inner colons and blanks",
       "Authorization: Basic a:b c  \r\n",
       {{"Authorization", "Basic a:b c"}}},
      {"first of a name wins", "Accept: a\r\naccept: b\r\n", {{"Accept", "a"}}},
      {"junk lines dropped", "\r\nno colon\r\n: no name\r\nX: y\r\n", {{"X", "y"}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseHeaderBlock(c.block), c.lines) << c.name;
  }
}

// The code must be exactly three digits, following an HTTP/ version with something after the
// slash. The reason is everything after the single space that follows the code, so '302  Found'
// keeps a leading blank and '200 ' gives an empty reason. The line ending is stripped.
TEST(ParseStatusLineTest, CodeAndTextAfterTheSecondSpace) {
  struct Case {
    std::string line;
    bool ok;
    int code;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 OK\r\n", true, 200, "OK"},
      {"HTTP/1.0 404 Not Found\r\n", true, 404, "Not Found"},
      {"HTTP/1.1 503 Service  Unavailable\n", true, 503, "Service  Unavailable"},
      {"HTTP/1.1 302  Found\r\n", true, 302, " Found"},
      {"HTTP/1.1 200\r\n", true, 200, ""},
      {"HTTP/1.1 200 \r\n", true, 200, ""},
      {"HTTP/2 301 Moved\r\n", true, 301, "Moved"},
      {"HTTP/1.1 OK\r\n", false, 0, ""},
      {"HTTP/1.1 2000 OK\r\n", false, 0, ""},
      {"HTTP/1.1 20 OK\r\n", false, 0, ""},
      {"HTTX/1.1 200 OK\r\n", false, 0, ""},
      {"HTTP/ 200 OK\r\n", false, 0, ""},
      {"hello\r\n", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const Case& c : cases) {
    int code = 0;
    std::string reason;
    ASSERT_EQ(ParseStatusLine(c.line, code, reason), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(code, c.code) << c.line;
    EXPECT_EQ(reason, c.reason) << c.line;
  }
}

// The path is cut at its last slash before any query, so '/a/b?x=/c/d' gives '/a'. A trailing
// slash is dropped, and a path with no directory part, including the empty one, gives '/'.
TEST(CookieTest, DefaultPathIsTheUrlDirectory) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/members/index.html", "/members"},
      {"/a/b/", "/a/b"},
      {"/index.html", "/"},
      {"/", "/"},
      {"", "/"},
      {"/a/b?x=/c/d", "/a"},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(CookieDefaultPath(path), expected) << path;
  }
}

// Only the first name=value pair becomes the cookie, with its blanks trimmed; later pairs,
// expires, domain and secure are ignored. A Path attribute is used only when it starts with '/';
// otherwise the default from the URL applies, here '/members'. Data that is empty, lacks '=', has
// an empty name or has a tab in the value is rejected.
TEST(CookieTest, FirstPairIsTheCookieAndOnlyPathIsHonoured) {
  struct Case {
    const char* name;
    std::string data;
    bool ok;
    CookieSpec cookie;
  };
  const std::vector<Case> cases = {
      {"plain", "sid=abc", true, {"sid", "abc", "/members"}},
      {"blanks", "  sid = abc  ", true, {"sid", "abc", "/members"}},
      {"empty value", "flag=", true, {"flag", "", "/members"}},
      {"attributes ignored",
       "sid=abc; expires=Wed, 01 Jan 2031 00:00:00 GMT; domain=other.example; secure",
       true,
       {"sid", "abc", "/members"}},
      {"second pair is an attribute", "a=1; b=2", true, {"a", "1", "/members"}},
      {"path attribute", "sid=abc; Path=/", true, {"sid", "abc", "/"}},
      {"relative path ignored", "sid=abc; path=x", true, {"sid", "abc", "/members"}},
      {"shift_jis value", "name=\x93\xfa", true, {"name", "\x93\xfa", "/members"}},
      {"no equals", "sid", false, {}},
      {"no name", "=abc", false, {}},
      {"empty", "", false, {}},
      {"tab in value", "sid=a\tb", false, {}},
  };
  for (const Case& c : cases) {
    CookieSpec cookie;
    ASSERT_EQ(ParseCookieData(c.data, "/members/index.html", cookie), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(cookie, c.cookie) << c.name;
    }
  }
}

}  // namespace
}  // namespace platform
