// HTTP dates: the three forms servers send, and the one form we send.
#include "platform/http_date.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(HttpDateTest, ParsesEveryFormToUtcFields) {
  struct Case {
    std::string text;
    CalendarTime utc;
  };
  // The seventh field is the weekday counted from Sunday as 0: Sunday gives 0 here, and the
  // Thursday and Monday cases below give 4 and 1.
  const CalendarTime nov6 = {1994, 11, 6, 8, 49, 37, 0};
  // The four forms of the same instant must all yield identical fields. The numeric-zone case is
  // shifted to UTC: 17:49:37 at +0900, minus nine hours, gives 08:49:37.
  const std::vector<Case> cases = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", nov6},    // RFC 1123
      {"Sunday, 06-Nov-94 08:49:37 GMT", nov6},   // RFC 850
      {"Sun Nov  6 08:49:37 1994", nov6},         // asctime
      {"Sun, 06 Nov 1994 17:49:37 +0900", nov6},  // numeric zone
      {"Thu, 29 Feb 2024 23:59:59 GMT", {2024, 2, 29, 23, 59, 59, 4}},
      {"Thu, 01 Jan 1970 00:00:00 GMT", {1970, 1, 1, 0, 0, 0, 4}},
      {"Mon, 01 Jan 2001 00:00:00 GMT", {2001, 1, 1, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    CalendarTime utc;
    ASSERT_TRUE(ParseHttpDate(c.text, utc)) << c.text;
    EXPECT_EQ(utc, c.utc) << c.text;
  }
}

TEST(HttpDateTest, RejectsWhatIsNotADate) {
  for (const char* text : {"", "yesterday", "Sun, 06 Nov", "12345", "Nov 1994"}) {
    // Pre-filled with non-zero fields. Only the false return is checked, not what happens to the
    // output on rejection.
    CalendarTime utc{1, 2, 3, 4, 5, 6, 0};
    EXPECT_FALSE(ParseHttpDate(text, utc)) << text;
  }
}

TEST(HttpDateTest, FormatsInEnglishWhateverTheLocale) {
  // A locale with other day and month names, when the machine has one.
  std::setlocale(LC_ALL, "ja_JP.UTF-8");
  struct Case {
    CalendarTime utc;
    std::string text;
  };
  // An impossible calendar time formats to an empty string: 29 February in the non-leap 2023,
  // month 13, hour 24 and the all-zero fields.
  const std::vector<Case> cases = {
      {{1994, 11, 6, 8, 49, 37, 3}, "Sun, 06 Nov 1994 08:49:37 GMT"},  // weekday recomputed
      {{2024, 2, 29, 0, 0, 0, 0}, "Thu, 29 Feb 2024 00:00:00 GMT"},
      {{2000, 12, 31, 23, 59, 59, 0}, "Sun, 31 Dec 2000 23:59:59 GMT"},
      {{1970, 1, 1, 0, 0, 0, 0}, "Thu, 01 Jan 1970 00:00:00 GMT"},
      {{2023, 2, 29, 0, 0, 0, 0}, ""},  // no such day
      {{2024, 13, 1, 0, 0, 0, 0}, ""},
      {{2024, 1, 1, 24, 0, 0, 0}, ""},
      {{0, 0, 0, 0, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatHttpDate(c.utc), c.text) << c.text;
  }
  // Restores the C locale so that later tests in the same process do not run under the Japanese
  // one.
  std::setlocale(LC_ALL, "C");
}

TEST(HttpDateTest, FormatsUnixSecondsAndRoundTrips) {
  struct Case {
    int64_t seconds;
    std::string text;
  };
  // 4102444799 lies past the 32-bit signed range, so the seconds path must carry 64-bit values.
  const std::vector<Case> cases = {
      {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
      {784111777, "Sun, 06 Nov 1994 08:49:37 GMT"},
      {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"},
      {4102444799, "Thu, 31 Dec 2099 23:59:59 GMT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatHttpDate(c.seconds), c.text) << c.seconds;
    int64_t back = -1;
    // Parsing the formatted text must give back the exact second count, which ties both directions
    // to the same epoch arithmetic.
    ASSERT_TRUE(ParseHttpDateSeconds(c.text, back)) << c.text;
    EXPECT_EQ(back, c.seconds) << c.text;
  }
}

}  // namespace
}  // namespace platform
