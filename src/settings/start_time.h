// The packed start time of the timed start (nAutoStartTime) and the check
// that the one-second timer runs while no crawl is going.
//
// Word layout: minute in bits 0-7, hour on a 12-hour dial in bits 8-15, day
// of the month in bits 16-22 (used only when bit 23 is set), bit 24 AM (clear
// is PM), bit 25 the latch that marks "already started in this minute".
// Bits 26-31 are kept as they are but never set here.
//
// Pure functions on values; safe from any thread.
#pragma once

#include <cstdint>

#include "platform/clock.h"

inline constexpr uint32_t kStartTimeDaySpecified = 1u << 23;
inline constexpr uint32_t kStartTimeAm = 1u << 24;
inline constexpr uint32_t kTimerLatch = 1u << 25;

struct StartTimeWord {
  int minute = 0;  // 0..255 as stored; the settings page limits it to 59
  int hour = 0;    // 0..255 as stored; the settings page limits it to 11
  int day = 0;     // 0..127 as stored; the settings page limits it to 31
  bool daySpecified = false;
  bool am = true;
  bool latch = false;

  bool operator==(const StartTimeWord&) const = default;
};

StartTimeWord UnpackStartTime(int word);
// Packs the fields, each masked to its bits.
int PackStartTime(const StartTimeWord& fields);

// The "タイマー" page's apply: day at most 31, hour at most 11, minute at
// most 59 (larger numbers become the limit, negative ones 0). The latch and
// the reserved bits come out clear.
int BuildStartTimeWord(bool am, bool daySpecified, int day, int hour, int minute);

struct TimedStartDecision {
  bool start = false;  // start a crawl now, without asking
  int newWord = 0;     // the word to store back into nAutoStartTime
};

// One tick of the timed start (the caller checks b_AutoTimer). Seconds are
// not compared, so a crawl starts at the first tick of the matching minute
// and, thanks to the latch, only once in it. A specified day that is not
// today decides nothing and leaves the latch alone; otherwise a tick outside
// the set minute clears the latch.
TimedStartDecision CheckTimedStart(int word, const platform::CalendarTime& now);
