// Wall-clock and tick time behind a small interface, so code that depends on
// "now" (the blog-calendar months, the timed start, elapsed-time displays)
// can be tested with a fixed clock.
#pragma once

#include <cstdint>

namespace platform {

// A broken-down calendar time, as the Windows SYSTEMTIME carries it.
// month 1..12, day 1..31, dayOfWeek 0 (Sunday)..6.
struct CalendarTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 0;

  bool operator==(const CalendarTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the Unix epoch (UTC).
  virtual int64_t NowSeconds() const = 0;
  // The current local time.
  virtual CalendarTime NowLocal() const = 0;
  // A monotonic millisecond counter for measuring intervals.
  virtual uint64_t TickMs() const = 0;
};

// The real clock. Lives for the whole process; safe from any thread.
Clock& SystemClock();

// Conversions between Unix seconds and calendar times (the process's local
// time zone, or UTC). The "ToUnix" functions return false for a calendar
// time that cannot be represented or has a field out of range (month 13,
// 31 April, hour 24): such a date is refused, never normalised. dayOfWeek is
// ignored on input. UnixToLocal and UnixToUtc give an all-zero CalendarTime
// for seconds the C library cannot break down.
CalendarTime UnixToLocal(int64_t seconds);
CalendarTime UnixToUtc(int64_t seconds);
bool LocalToUnix(const CalendarTime& local, int64_t& seconds);
bool UtcToUnix(const CalendarTime& utc, int64_t& seconds);

}  // namespace platform
