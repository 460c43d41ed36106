// The system clock and the calendar conversions, over the C library.
#include "platform/clock.h"

#include <cerrno>
#include <climits>
#include <ctime>

namespace platform {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

// mktime and timegm quietly normalise impossible fields (month 13 becomes
// January of the next year, 31 April becomes 1 May); such a date is refused
// here instead. The day of the week is an output only and is not checked.
bool ToTm(const CalendarTime& time, struct tm& out) {
  if (time.year < INT_MIN + 1900) return false;
  if (time.month < 1 || time.month > 12) return false;
  if (time.day < 1 || time.day > DaysInMonth(time.year, time.month)) return false;
  if (time.hour < 0 || time.hour > 23) return false;
  if (time.minute < 0 || time.minute > 59) return false;
  if (time.second < 0 || time.second > 59) return false;
  out = {};
  out.tm_year = time.year - 1900;
  out.tm_mon = time.month - 1;
  out.tm_mday = time.day;
  out.tm_hour = time.hour;
  out.tm_min = time.minute;
  out.tm_sec = time.second;
  out.tm_isdst = -1;  // let the time zone rules decide whether DST applies
  return true;
}

CalendarTime FromTm(const struct tm& tm) {
  CalendarTime time;
  time.year = tm.tm_year + 1900;
  time.month = tm.tm_mon + 1;
  time.day = tm.tm_mday;
  time.hour = tm.tm_hour;
  time.minute = tm.tm_min;
  time.second = tm.tm_sec;
  time.dayOfWeek = tm.tm_wday;
  return time;
}

class RealClock final : public Clock {
 public:
  int64_t NowSeconds() const override { return static_cast<int64_t>(::time(nullptr)); }
  CalendarTime NowLocal() const override { return UnixToLocal(NowSeconds()); }
  uint64_t TickMs() const override {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  }
};

}  // namespace

Clock& SystemClock() {
  static RealClock clock;
  return clock;
}

CalendarTime UnixToLocal(int64_t seconds) {
  time_t value = static_cast<time_t>(seconds);
  struct tm tm;
  if (::localtime_r(&value, &tm) == nullptr) return CalendarTime{};
  return FromTm(tm);
}

CalendarTime UnixToUtc(int64_t seconds) {
  time_t value = static_cast<time_t>(seconds);
  struct tm tm;
  if (::gmtime_r(&value, &tm) == nullptr) return CalendarTime{};
  return FromTm(tm);
}

bool LocalToUnix(const CalendarTime& local, int64_t& seconds) {
  struct tm tm;
  if (!ToTm(local, tm)) return false;
  // -1 is also a real time (one second before the epoch in UTC); errno tells
  // the two apart.
  errno = 0;
  time_t result = ::mktime(&tm);
  if (result == static_cast<time_t>(-1) && errno != 0) return false;
  seconds = static_cast<int64_t>(result);
  return true;
}

bool UtcToUnix(const CalendarTime& utc, int64_t& seconds) {
  struct tm tm;
  if (!ToTm(utc, tm)) return false;
  errno = 0;
  time_t result = ::timegm(&tm);
  if (result == static_cast<time_t>(-1) && errno != 0) return false;
  seconds = static_cast<int64_t>(result);
  return true;
}

}  // namespace platform
