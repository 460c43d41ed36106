#include "web/ad_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// expected is the whole page after every rule in rules has been applied.
struct AdCase {
  const char* name;
  std::vector<std::string> rules;
  std::string page;
  std::string expected;
};

void Check(const std::vector<AdCase>& cases) {
  for (const AdCase& c : cases) {
    MemBuffer page(c.page);
    // The server name is fixed. A rule applies when its first field is a part of this name, so
    // "site.example" and "site" match, "other.example" does not, and an empty field matches every
    // server.
    ApplyAdRules(page, "www.site.example", c.rules);
    EXPECT_EQ(page.str(), c.expected) << c.name;
  }
}

TEST(AdRulesTest, ServerFragment) {
  Check({
      {"empty fragment: every server",
       {";<!-- ad -->;0;<!-- /ad -->;0;0;0"},
       "a<!-- ad -->X<!-- /ad -->b",
       "ab"},
      {"fragment of the server name",
       {"site.example;<!-- ad -->;0;<!-- /ad -->;0;0;0"},
       "a<!-- ad -->X<!-- /ad -->b",
       "ab"},
      {"other server",
       {"other.example;<!-- ad -->;0;<!-- /ad -->;0;0;0"},
       "a<!-- ad -->X<!-- /ad -->b",
       "a<!-- ad -->X<!-- /ad -->b"},
      {"trailing ; ignored",
       {"site;<!-- ad -->;0;<!-- /ad -->;0;0;0;"},
       "a<!-- ad -->X<!-- /ad -->b",
       "ab"},
  });
}

TEST(AdRulesTest, BeforeAndAfterTheDocument) {
  // The sixth field cuts what comes before the doctype or before an "<html>" written in any case,
  // and removes nothing when neither is present. The seventh field cuts everything after the first
  // "</html>".
  const std::vector<std::string> before = {"site;;0;;0;1;0"};
  const std::vector<std::string> after = {"site;;0;;0;0;1"};
  Check({
      {"doctype first: nothing lost", before, "<!DOCTYPE html><html>x", "<!DOCTYPE html><html>x"},
      {"banner before the doctype", before, "BANNER<!DOCTYPE html><html>x",
       "<!DOCTYPE html><html>x"},
      {"banner before <html>", before, "BANNER<HTML>x", "<HTML>x"},
      {"<html> first", before, "<html>x", "<html>x"},
      {"no <html>", before, "BANNER<body>", "BANNER<body>"},
      {"second document appended", after, "<html>a</html>AD<html>b</html>", "<html>a</html>"},
      {"</html> at the end", after, "<html>a</html>", "<html>a</html>"},
  });
}

TEST(AdRulesTest, Blocks) {
  // With both flags set, start and end are looked for only inside comments, and whole comments go
  // too: "x<!-- begin ad -->A<!-- end ad -->y" becomes "xy". A start with no end, or a start
  // outside any comment, leaves the page as it was.
  const std::vector<std::string> comments = {"site;begin ad;1;end ad;1;0;0"};
  // Letter case folds only for ASCII, and the second byte of a double-byte character is compared
  // exactly. "\\n" in a rule means a line break, except after a lead byte. An empty start cuts
  // from the search position through each end: "a<hr>b<hr>c" loses "a<hr>" and then "b<hr>", which
  // leaves "c". Rules run in order: "a<[b>]c>d" first loses "[b>]", becoming "a<c>d", and then
  // loses "<c>", giving "ad".
  Check({
      {"two comment pairs", comments,
       "x<!-- begin ad -->A<!-- end ad -->y<!-- begin ad -->B<!-- end ad -->z", "xyz"},
      {"start comment without an end comment", comments, "x<!-- begin ad -->A",
       "x<!-- begin ad -->A"},
      {"start only in a comment", comments, "x begin ad <!-- end ad -->y",
       "x begin ad <!-- end ad -->y"},
      {"ASCII letters folded", {"site;<DIV ID=AD>;0;</DIV>;0;0;0"}, "a<div id=ad>X</div>b", "ab"},
      {"double-byte characters exact",
       {"site;\x83\x41;0;END;0;0;0"},
       "a\x83\x61 END b",
       "a\x83\x61 END b"},
      {"double-byte characters match", {"site;\x83\x41;0;END;0;0;0"}, "a\x83\x41 END b", "a b"},
      {"escaped line break",
       {"site;<script>\\ndocument.write(ad);0;</script>;0;0;0"},
       "a<script>\ndocument.write(ad)</script>b",
       "ab"},
      {"backslash as a second byte is no escape",
       {"site;\x95\\n;0;END;0;0;0"},
       "a\x95\\nX END b",
       "a b"},
      {"comment start, plain end",
       {"site;counter;1;</body>;0;0;0"},
       "<body>x<!-- counter -->AD</body></html>",
       "<body>x</html>"},
      {"plain start, comment end", {"site;<ad>;0;/ad;1;0;0"}, "a<ad>X<!-- /ad -->b", "ab"},
      {"empty end in a comment: the next comment",
       {"site;<ad>;0;;1;0;0"},
       "a<ad>X<!-- c -->b",
       "ab"},
      {"empty plain end removes nothing",
       {"site;<!-- ad -->;0;;0;0;0"},
       "a<!-- ad -->X",
       "a<!-- ad -->X"},
      {"empty start: from the search position through each end",
       {"site;;0;<hr>;0;0;0"},
       "a<hr>b<hr>c",
       "c"},
      {"start without an end", {"site;<ad>;0;</ad>;0;0;0"}, "a<ad>X</ad>b<ad>Y", "ab<ad>Y"},
      {"rules apply in order", {"site;[;0;];0;0;0", "site;<;0;>;0;0;0"}, "a<[b>]c>d", "ad"},
  });
}

}  // namespace
