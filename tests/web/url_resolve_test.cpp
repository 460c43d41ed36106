/*
 * Checks ResolveReference against a table of base and reference pairs. Each row expects either the
 * absolute URL a browser would produce or an empty string when the reference is left unresolved.
 * One loop runs every row through the function and labels any failure with the row's name, so a
 * new case needs only a new table entry.
 */
#include "web/url_resolve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ResolveCase {
  const char* name;
  std::string base;
  std::string reference;
  std::string expected;  // empty: not resolved
};

TEST(ResolveReferenceTest, ResolvesAsABrowserDoes) {
  // The base has a port and a query, so the rows can show the port kept and the query dropped when
  // a relative path replaces the last segment c.html.
  const std::string page = "http://h.example:8080/a/b/c.html?q=1";
  // Rows expecting an empty result cover references that are already absolute, non-web schemes,
  // and a base that is a local path rather than a web URL.
  const std::vector<ResolveCase> cases = {
      {"name", page, "d.html", "http://h.example:8080/a/b/d.html"},
      {"up one", page, "../license.html", "http://h.example:8080/a/license.html"},
      {"up past the root", page, "../../../../x.html", "http://h.example:8080/x.html"},
      {"dot segments inside", page, "./x/../y/./z.html", "http://h.example:8080/a/b/y/z.html"},
      {"up to a directory", page, "..", "http://h.example:8080/a/"},
      {"this directory", page, ".", "http://h.example:8080/a/b/"},
      {"root-relative", page, "/wiki/Help:Contents", "http://h.example:8080/wiki/Help:Contents"},
      {"root-relative with dots", page, "/x/../y.html", "http://h.example:8080/y.html"},
      {"scheme-relative", page, "//other.example/p", "http://other.example/p"},
      {"https scheme-relative", "https://h.example/a", "//o.example/", "https://o.example/"},
      {"query only", page, "?page=2", "http://h.example:8080/a/b/c.html?page=2"},
      {"query keeps its dots", page, "x?u=../y", "http://h.example:8080/a/b/x?u=../y"},
      {"name ending in a dot", page, "name.", "http://h.example:8080/a/b/name."},
      {"base without a path", "http://h.example", "x.html", "http://h.example/x.html"},
      {"base directory", "https://h.example/d/", "x", "https://h.example/d/x"},
      {"absolute http stays", page, "http://o.example/", ""},
      {"other scheme", page, "mailto:a@h.example", ""},
      {"javascript", page, "javascript:go()", ""},
      {"base not on the web", "/save/h/a.html", "x.html", ""},
  };
  for (const ResolveCase& c : cases) {
    // Streaming c.name adds the row's name to the failure message, because every row shares this
    // one source location.
    EXPECT_EQ(ResolveReference(c.base, c.reference), c.expected) << c.name;
  }
}

}  // namespace
