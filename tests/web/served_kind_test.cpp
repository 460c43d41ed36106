/*
 * Tests KindOfResponse, which picks the kind of a fetched file from its Content-Type first, then
 * from the kind the link asked for, and last from the kind guessed from its name.
 */
#include "web/served_kind.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A readAs of -1 means the link asked for no kind. The type is compared without case and its
// parameters after ";" are ignored; text/html overrides a style-sheet link, JSON counts as script,
// and text/plain, an empty type or octet-stream leaves the decision to the link or then the name.
TEST(ServedKindTest, ContentTypeThenMarkupThenName) {
  struct Case {
    const char* name;
    FileKind byName;
    int readAs;
    const char* contentType;
    FileKind expected;
  };
  const std::vector<Case> cases = {
      {"style sheet with a query", KIND_QUERY, -1, "text/css", KIND_CSS},
      {"style sheet with a charset", KIND_OTHER, -1, "Text/CSS; charset=utf-8", KIND_CSS},
      {"script", KIND_OTHER, -1, "application/javascript", KIND_SCRIPT},
      {"old script type", KIND_OTHER, -1, "text/javascript", KIND_SCRIPT},
      {"data file", KIND_OTHER, -1, "application/json", KIND_SCRIPT},
      {"page", KIND_SCRIPT, -1, "text/html", KIND_PAGE},
      {"xhtml page", KIND_OTHER, -1, "application/xhtml+xml", KIND_PAGE},
      {"image named like a page", KIND_PAGE, -1, "image/png", KIND_OTHER},
      {"linked as a style sheet, served as plain text", KIND_OTHER, KIND_CSS, "text/plain",
       KIND_CSS},
      {"linked as a script, no type", KIND_QUERY, KIND_SCRIPT, "", KIND_SCRIPT},
      {"linked as a style sheet, served as a page", KIND_OTHER, KIND_CSS, "text/html", KIND_PAGE},
      {"nothing said: the name", KIND_FLASH, -1, "application/octet-stream", KIND_FLASH},
      {"a charset parameter never decides", KIND_OTHER, -1, "text/plain; x=html", KIND_OTHER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfResponse(c.byName, c.readAs, c.contentType), c.expected) << c.name;
  }
}

}  // namespace
