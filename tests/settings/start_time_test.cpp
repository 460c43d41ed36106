/*
 * Tests the packed start-time word and the check that decides when a timed crawl starts. In the
 * packed word, the minute sits in bits 0 to 7, the hour (0 to 11) in bits 8 to 15 and the day in
 * bits 16 to 22. Three flags follow in bits 23, 24 and 25, and the top six bits are kept
 * untouched. PackStartTime and UnpackStartTime convert between the word and the StartTimeWord
 * fields, and BuildStartTimeWord clamps raw input. CheckTimedStart takes a word and the local time
 * and returns whether to start and the word to store back. Feeding that word into the next call is
 * what lets the latch limit starts to once per matching minute.
 */
#include "settings/start_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Local time on the given day of a fixed month; the seconds default to 0 because the check ignores
// them.
platform::CalendarTime At(int day, int hour, int minute, int second = 0) {
  return {2026, 3, day, hour, minute, second, 0};
}

TEST(StartTimeTest, PackAndUnpackUseTheDocumentedBits) {
  // The field order is minute, hour, day, day-specified (bit 23), AM (bit 24), then latch (bit
  // 25), as the expected word shows.
  const StartTimeWord fields{59, 11, 31, true, true, true};
  const int word = PackStartTime(fields);
  EXPECT_EQ(word, 59 | (11 << 8) | (31 << 16) | (1 << 23) | (1 << 24) | (1 << 25));
  EXPECT_EQ(UnpackStartTime(word), fields);

  // 16777216 is 1 << 24, so only the AM flag is set.
  const StartTimeWord defaults = UnpackStartTime(16777216);
  EXPECT_EQ(defaults, (StartTimeWord{0, 0, 0, false, true, false}));
}

TEST(StartTimeTest, UnpackIgnoresTheReservedBits) {
  // 0xFC000000 covers bits 26 to 31; 0x0305 gives hour 3 and minute 5.
  const StartTimeWord fields = UnpackStartTime(static_cast<int>(0xFC000000u | 0x0305u));
  EXPECT_EQ(fields, (StartTimeWord{5, 3, 0, false, false, false}));
}

TEST(StartTimeTest, ApplyClampsEachField) {
  struct Row {
    const char* name;
    int day, hour, minute;
    int expected;
  };
  // Clamping keeps the day in 0..31, the hour in 0..11 and the minute in 0..59, and raises
  // negatives to 0.
  const std::vector<Row> rows = {
      {"in range", 15, 7, 30, (15 << 16) | (7 << 8) | 30},
      {"hour 12 becomes 11", 1, 12, 0, (1 << 16) | (11 << 8)},
      {"all above the limits", 999999, 999999, 999999, (31 << 16) | (11 << 8) | 59},
      {"negatives become 0", -5, -1, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BuildStartTimeWord(false, false, row.day, row.hour, row.minute), row.expected);
  }
  EXPECT_EQ(BuildStartTimeWord(true, true, 2, 3, 4),
            (1 << 24) | (1 << 23) | (2 << 16) | (3 << 8) | 4);
}

TEST(StartTimeTest, ApplyClearsTheLatch) {
  const int word = BuildStartTimeWord(true, false, 0, 1, 2);
  EXPECT_FALSE(UnpackStartTime(word).latch);
}

TEST(StartTimeTest, CheckDecidesByDayHourAndMinute) {
  struct Row {
    const char* name;
    StartTimeWord set;
    platform::CalendarTime now;
    bool start;
  };
  // The stored hour is 0..11 and the AM flag picks the half of the day, so PM hour 11 minute 59
  // matches 23:59 and PM hour 0 matches 12:00; the seconds of the time play no part.
  const std::vector<Row> rows = {
      {"AM hour 0 is midnight", {0, 0, 0, false, true, false}, At(5, 0, 0, 30), true},
      {"AM hour 0 is not noon", {0, 0, 0, false, true, false}, At(5, 12, 0), false},
      {"PM hour 0 is noon", {0, 0, 0, false, false, false}, At(5, 12, 0), true},
      {"PM hour 0 is not midnight", {0, 0, 0, false, false, false}, At(5, 0, 0), false},
      {"PM 11:59", {59, 11, 0, false, false, false}, At(5, 23, 59, 59), true},
      {"other minute", {30, 9, 0, false, true, false}, At(5, 9, 31), false},
      {"day matches", {30, 9, 5, true, true, false}, At(5, 9, 30), true},
      {"day differs", {30, 9, 6, true, true, false}, At(5, 9, 30), false},
      {"day 0 never starts", {30, 9, 0, true, true, false}, At(5, 9, 30), false},
      {"day 31 in a 30-day month", {30, 9, 31, true, true, false}, At(30, 9, 30), false},
      {"day ignored when not specified", {30, 9, 6, false, true, false}, At(5, 9, 30), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TimedStartDecision d = CheckTimedStart(PackStartTime(row.set), row.now);
    EXPECT_EQ(d.start, row.start);
    // Each row starts unlatched, so the returned word is latched exactly when the check says to
    // start.
    EXPECT_EQ(UnpackStartTime(d.newWord).latch, row.start);
  }
}

TEST(StartTimeTest, LatchStartsOncePerMinuteAndClearsAfterwards) {
  const int set = PackStartTime({15, 8, 0, false, true, false});

  const TimedStartDecision first = CheckTimedStart(set, At(5, 8, 15, 0));
  EXPECT_TRUE(first.start);
  // The only change on a start is the latch bit being set.
  EXPECT_EQ(first.newWord, set | static_cast<int>(kTimerLatch));

  const TimedStartDecision sameMinute = CheckTimedStart(first.newWord, At(5, 8, 15, 40));
  EXPECT_FALSE(sameMinute.start);
  EXPECT_EQ(sameMinute.newWord, first.newWord);

  // In a later minute the latch is cleared without starting, which rearms the word for the next
  // day at 8:15.
  const TimedStartDecision nextMinute = CheckTimedStart(sameMinute.newWord, At(5, 8, 16, 0));
  EXPECT_FALSE(nextMinute.start);
  EXPECT_EQ(nextMinute.newWord, set);

  EXPECT_TRUE(CheckTimedStart(nextMinute.newWord, At(6, 8, 15, 0)).start);  // next day
}

TEST(StartTimeTest, ADayThatDoesNotMatchLeavesTheLatchAlone) {
  const int latched = PackStartTime({15, 8, 5, true, true, true});
  // The day is specified as 5 but it is day 6, so the check stops before the latch is touched and
  // the word comes back unchanged.
  const TimedStartDecision d = CheckTimedStart(latched, At(6, 9, 0));
  EXPECT_FALSE(d.start);
  EXPECT_EQ(d.newWord, latched);
}

TEST(StartTimeTest, ReservedBitsSurviveTheCheck) {
  // Bit 31 is a reserved bit; it must come out of a start that sets the latch unchanged.
  const int word = static_cast<int>(0x80000000u) | PackStartTime({0, 0, 0, false, true, false});
  const TimedStartDecision started = CheckTimedStart(word, At(1, 0, 0));
  EXPECT_TRUE(started.start);
  EXPECT_EQ(static_cast<uint32_t>(started.newWord) & 0xFC000000u, 0x80000000u);
}

}  // namespace
