/*
 * Tests conversion between Unix seconds and calendar fields in UTC and in the local zone, the
 * refusal of out-of-range fields, and the process-wide system clock. The ClockTest fixture records
 * TZ when it is built, and TearDown restores or unsets it and calls tzset so the C library reads
 * it again. UseTimeZone sets a POSIX TZ string for one test. Each known time is checked both ways:
 * seconds to fields, then fields back to the same seconds.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <string>
#include <vector>

namespace platform {
namespace {

// Runs a test in a chosen time zone and puts the old one back afterwards.
class ClockTest : public ::testing::Test {
 protected:
  // TearDown runs after every test, so a zone chosen with UseTimeZone does not carry over into
  // later tests.
  void TearDown() override {
    if (m_hadTz) {
      ::setenv("TZ", m_oldTz.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  void UseTimeZone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }

 private:
  // Members initialise in declaration order, so m_initialTz is read before m_hadTz and m_oldTz use
  // it. m_oldTz copies the text because a later setenv may change what that pointer shows.
  const char* m_initialTz = ::getenv("TZ");
  bool m_hadTz = m_initialTz != nullptr;
  std::string m_oldTz = m_initialTz != nullptr ? m_initialTz : "";
};

struct KnownTime {
  const char* name;
  int64_t seconds;
  // Fields run year, month, day, hour, minute, second, then day of week counted from Sunday as 0;
  // the epoch fell on a Thursday, hence 4.
  CalendarTime time;
};

// 4102444800 is past the largest signed 32-bit value, so the conversions must use 64-bit
// arithmetic.
const std::vector<KnownTime> kUtcTimes = {
    {"epoch", 0, {1970, 1, 1, 0, 0, 0, 4}},
    {"one billion", 1000000000, {2001, 9, 9, 1, 46, 40, 0}},
    {"leap day", 951782400, {2000, 2, 29, 0, 0, 0, 2}},
    {"one second before the epoch", -1, {1969, 12, 31, 23, 59, 59, 3}},
    {"after 2038", 4102444800, {2100, 1, 1, 0, 0, 0, 5}},
};

TEST_F(ClockTest, UtcConversionsBothWays) {
  for (const auto& row : kUtcTimes) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UnixToUtc(row.seconds), row.time);
    CalendarTime input = row.time;
    input.dayOfWeek = 6;  // ignored on input
    // The seconds start at a value that matches no row, so a call that fails to write the result
    // cannot pass.
    int64_t seconds = 12345;
    ASSERT_TRUE(UtcToUnix(input, seconds));
    EXPECT_EQ(seconds, row.seconds);
  }
}

TEST_F(ClockTest, LocalConversionsFollowTheTimeZone) {
  struct Row {
    const char* zone;
    int64_t seconds;
    CalendarTime local;
  };
  // In POSIX TZ strings the offset sign is reversed: JST-9 is UTC+9, so -1 becomes 08:59:59 local
  // on 1 January 1970.
  const std::vector<Row> rows = {
      {"UTC0", 1000000000, {2001, 9, 9, 1, 46, 40, 0}},
      {"JST-9", 1000000000, {2001, 9, 9, 10, 46, 40, 0}},
      {"JST-9", -1, {1970, 1, 1, 8, 59, 59, 4}},
      // Summer and winter in a zone with daylight saving time.
      {"EST5EDT,M3.2.0,M11.1.0", 1000000000, {2001, 9, 8, 21, 46, 40, 6}},
      {"EST5EDT,M3.2.0,M11.1.0", 980000000, {2001, 1, 20, 9, 13, 20, 6}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.seconds));
    UseTimeZone(row.zone);
    EXPECT_EQ(UnixToLocal(row.seconds), row.local);
    int64_t seconds = 0;
    ASSERT_TRUE(LocalToUnix(row.local, seconds));
    EXPECT_EQ(seconds, row.seconds);
  }
}

TEST_F(ClockTest, FieldsOutOfRangeAreRefusedNotNormalised) {
  UseTimeZone("JST-9");
  struct Row {
    const char* name;
    CalendarTime time;
  };
  const std::vector<Row> rows = {
      {"month 0", {2020, 0, 1, 0, 0, 0, 0}},
      {"month 13", {2020, 13, 1, 0, 0, 0, 0}},
      {"day 0", {2020, 1, 0, 0, 0, 0, 0}},
      {"day 32", {2020, 1, 32, 0, 0, 0, 0}},
      {"31 April", {2020, 4, 31, 0, 0, 0, 0}},
      {"29 February 2021", {2021, 2, 29, 0, 0, 0, 0}},
      {"29 February 1900", {1900, 2, 29, 0, 0, 0, 0}},
      {"hour 24", {2020, 1, 1, 24, 0, 0, 0}},
      {"negative hour", {2020, 1, 1, -1, 0, 0, 0}},
      {"minute 60", {2020, 1, 1, 0, 60, 0, 0}},
      {"second 60", {2020, 1, 1, 0, 0, 60, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // 777 must survive both refusals, which proves neither call writes the output on failure.
    int64_t seconds = 777;
    EXPECT_FALSE(LocalToUnix(row.time, seconds));
    EXPECT_FALSE(UtcToUnix(row.time, seconds));
    EXPECT_EQ(seconds, 777) << "output touched on failure";
  }
  int64_t seconds = 0;
  EXPECT_TRUE(UtcToUnix({2000, 2, 29, 23, 59, 59, 0}, seconds)) << "a real leap day";
  EXPECT_TRUE(LocalToUnix({2024, 2, 29, 0, 0, 0, 0}, seconds));
}

TEST_F(ClockTest, SystemClockAgreesWithTheSystem) {
  Clock& clock = SystemClock();
  EXPECT_EQ(&clock, &SystemClock()) << "one clock for the process";
  int64_t before = static_cast<int64_t>(::time(nullptr));
  int64_t now = clock.NowSeconds();
  CalendarTime local = clock.NowLocal();
  int64_t after = static_cast<int64_t>(::time(nullptr));
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  bool matches = false;
  // NowLocal is read after NowSeconds and the second may change between the two calls, so any
  // second from before to after is accepted.
  for (int64_t t = before; t <= after; ++t) matches = matches || UnixToLocal(t) == local;
  EXPECT_TRUE(matches);

  uint64_t first = clock.TickMs();
  uint64_t second = clock.TickMs();
  EXPECT_LE(first, second) << "ticks never go back";
}

}  // namespace
}  // namespace platform
