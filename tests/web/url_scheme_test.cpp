#include "web/url_scheme.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlSchemeTest, RecognisesTheTwoWebSchemes) {
  const struct {
    const char* url;
    size_t length;
    const char* neutral;
    const char* prefix;
  } cases[] = {
      {"http://h.example/a", 7, "//h.example/a", "http://"},
      {"https://h.example/a", 8, "//h.example/a", "https://"},
      {"HTTPS://h.example/a", 0, "HTTPS://h.example/a", "http://"},
      {"ftp://h.example/a", 0, "ftp://h.example/a", "http://"},
      {"/save/h.example/a", 0, "/save/h.example/a", "http://"},
      {"https:", 0, "https:", "http://"},
      {"", 0, "", "http://"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(WebSchemeLength(c.url), c.length);
    // IsWebUrl is expected to be true exactly when the scheme length is nonzero.
    EXPECT_EQ(IsWebUrl(c.url), c.length != 0);
    EXPECT_EQ(SchemeNeutral(c.url), c.neutral);
    EXPECT_EQ(SchemePrefixOf(c.url), c.prefix);
    EXPECT_EQ(HostStart(c.url), c.length == 0 ? 7u : c.length);
  }
}

// Only the scheme is ignored. ah.example is not under h.example, and an explicit :8443 does not
// match the plain host.
TEST(UrlSchemeTest, OneServerWhateverTheScheme) {
  EXPECT_TRUE(ContainsSchemeNeutral("https://h.example/a/b.html", "http://h.example/"));
  EXPECT_TRUE(ContainsSchemeNeutral("http://h.example/a/b.html", "https://h.example/a/"));
  EXPECT_FALSE(ContainsSchemeNeutral("https://ah.example/a.html", "http://h.example/"));
  EXPECT_FALSE(ContainsSchemeNeutral("https://h.example:8443/a.html", "http://h.example/"));
  // A web scheme is found anywhere in the string, even inside a query, and needs only the colon,
  // as http:x shows.
  EXPECT_TRUE(ContainsWebScheme("x?u=https://h.example/"));
  EXPECT_TRUE(ContainsWebScheme("http:x"));
  EXPECT_FALSE(ContainsWebScheme("ftp://h.example/"));
}

// A port is dropped only when it is 80 on http or 443 on https and ends the host, followed by /,
// ?, or the end. A port inside the path, an empty host, or another scheme leave the URL unchanged.
TEST(UrlSchemeTest, DropsOnlyTheSchemesOwnDefaultPort) {
  const struct {
    const char* url;
    const char* expected;
  } cases[] = {
      {"http://h.example:80/a", "http://h.example/a"},
      {"https://h.example:443/a", "https://h.example/a"},
      {"https://h.example:443", "https://h.example"},
      {"https://h.example:443?q=1", "https://h.example?q=1"},
      {"http://[::1]:80/", "http://[::1]/"},
      {"http://h.example:8080/a", "http://h.example:8080/a"},
      {"http://h.example:180/a", "http://h.example:180/a"},
      {"https://h.example:80/a", "https://h.example:80/a"},
      {"http://h.example:443/a", "http://h.example:443/a"},
      {"http://h.example/a:80", "http://h.example/a:80"},
      {"http://:80/", "http://:80/"},
      {"ftp://h.example:80/", "ftp://h.example:80/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A copy is made because DropDefaultPort edits its argument in place.
    std::string url = c.url;
    DropDefaultPort(url);
    EXPECT_EQ(url, c.expected);
  }
}

}  // namespace
