#include "web/page_walk.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "web/page_processing.h"

namespace {

// Pages made of random pieces of markup, links, quotes, escapes, lead bytes
// and NUL bytes: the walk with the production edits must give the bytes and
// the links the in-place reference gives, whatever the page.
TEST(PageWalkTest, SplicedEditsEqualInPlaceEditsOnRandomPages) {
  const std::vector<std::string> pieces = {
      "<a href=",
      "<img src=",
      "<a x=1 ",
      "<body background=",
      "<td style=\"background:url(",
      "<meta content=\"0;url=",
      "<param value=\"",
      "<base href=\"http://www.site.example/z/\">",
      "\"",
      "'",
      "\\",
      "\\\"",
      "=",
      " ",
      ">",
      "<",
      "/",
      ".gif",
      ".html",
      "dir/",
      "#top",
      "?a=1",
      "http://www.site.example/a/",
      "http://other.example:8080/",
      "/img/",
      "url(",
      ")",
      ");",
      "<!--",
      "-->",
      "->",
      "<script>",
      "</script>",
      "<style>",
      "</style>",
      "\x82\xa0",
      "\x82",
      std::string(1, '\0'),
      "\r\n",
      "a.b.c",
      "document.write(",
      "x.swf?v=1",
      "*",
      "|",
      "\x81\x40",
      "HREF",
      "lowsrc=",
      "href =",
  };
  std::mt19937 random(424242);
  for (int round = 0; round < 400; ++round) {
    std::string page;
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) page += pieces[random() % pieces.size()];
    FakeLinkContext context;
    context.settings.n_RewriteHTML = static_cast<int>(random() % 3);
    context.settings.b_SavedFrom = static_cast<int>(random() % 2);
    context.onePageOnly = random() % 4 == 0;
    for (const FileKind kind : {KIND_PAGE, KIND_SCRIPT, KIND_CSS}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", kind " + std::to_string(kind));
      ProcessBothWays(context, page, kind);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
