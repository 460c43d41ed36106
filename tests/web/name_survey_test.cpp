/*
 * Checks that NameSurvey reports, one bit per name in list order, which of its names occur in a
 * byte range, ignoring case and also matching inside longer names. It also checks that Survey
 * returns whether the range was all ASCII.
 */
#include "web/name_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameSurveyTest, FindsNamesByteForByte) {
  const NameSurvey survey({"src", "href", "style"});
  struct Case {
    const char* name;
    std::string text;
    bool ascii;
    uint32_t found;
  };
  const std::vector<Case> cases = {
      {"none", "<img alt=x>", true, 0},
      {"letters folded", "<A HREF=x SrC=y>", true, 0b011},
      {"inside a longer name", "<img lowsrc=x>", true, 0b001},
      {"at the very end", "a style", true, 0b100},
      {"cut by the end", "a styl", true, 0},
      {"double-byte text", "<a href=\x82\xa0>", false, 0b010},
      {"empty", "", true, 0},
  };
  for (const Case& c : cases) {
    const MemBuffer text(c.text);
    // Starts at 99 so the test shows Survey overwrites it, also for empty text.
    uint32_t found = 99;
    EXPECT_EQ(survey.Survey(text, 0, text.size(), found), c.ascii) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
}

}  // namespace
