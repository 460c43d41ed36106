/*
 * Checks SplitUrl's host, hostAndPort and objectPath, and HostWithPort, against URLs with and
 * without scheme, credentials, port, path and query. In every row the host drops port and user
 * info, hostAndPort keeps the port, and objectPath starts with a slash, defaulting to / when no
 * path is present.
 */
#include "web/url_split.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// [::1] keeps its brackets, so the colons inside them are not taken for a port separator.
TEST(SplitUrlTest, HostWithoutPortAndPathWithQuery) {
  const struct {
    std::string url;
    std::string host;
    std::string hostAndPort;
    std::string objectPath;
  } cases[] = {
      {"http://www.site.example/a/b.html", "www.site.example", "www.site.example", "/a/b.html"},
      {"http://www.site.example:8080/a?x=1", "www.site.example", "www.site.example:8080", "/a?x=1"},
      {"http://user:pw@site.example:81/", "site.example", "site.example:81", "/"},
      {"http://site.example", "site.example", "site.example", "/"},
      {"http://site.example?q=1", "site.example", "site.example", "/?q=1"},
      {"http://[::1]:8080/x", "[::1]", "[::1]:8080", "/x"},
      {"site.example/a.html", "site.example", "site.example", "/a.html"},
      {"http://", "", "", "/"},
      {"", "", "", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const UrlParts parts = SplitUrl(c.url);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.hostAndPort, c.hostAndPort);
    EXPECT_EQ(parts.objectPath, c.objectPath);
    // HostWithPort is expected to return the same text as the hostAndPort field.
    EXPECT_EQ(HostWithPort(c.url), c.hostAndPort);
  }
}

}  // namespace
