/*
 * Converts between Unix seconds, UTC calendar fields and the RFC 1123 text of a date.
 * ParseHttpDate takes the seconds from ParseHttpDateSeconds and splits them into fields. Both
 * FormatHttpDate overloads end in the field version, which checks the ranges and computes the
 * weekday itself. Day counts go through DaysFromCivil and CivilFromDays, which work in 400-year
 * eras of 146097 days, so dates before 1970 use the same path.
 */
#include "platform/http_date.h"

#include <cstdio>

namespace platform {
namespace {

constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (valid for any year).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // Years are counted from March, so a leap day falls at the end of its year; era is floored, e.g.
  // year -1 gives (-1 - 399) / 400 = -1.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Months count from March as 0; (153 * m + 2) / 5 is the days before month m, e.g. May (m = 2)
  // gives 61, which is 31 + 30.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Worked example: 1970-01-01 gives year 1969, era 4 and dayOfEra 135080, so 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  // Index 10 and 11 are January and February, which belong to the next calendar year, hence the +1
  // below.
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// 1970-01-01 was a Thursday (4).
int DayOfWeek(int64_t days) {
  // % keeps the sign of days before 1970, e.g. day -5 gives -1, mapped to 6 (Saturday).
  const int64_t w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

bool ValidFields(const CalendarTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 60;
}

bool UnixToUtcFields(int64_t seconds, CalendarTime& out) {
  int64_t days = seconds / kSecondsPerDay;
  // Division truncates toward zero, so -1 s first gives day 0 and rest -1; the fix turns it into
  // day -1 at 86399 s, 23:59:59.
  int64_t rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    days -= 1;
  }
  int64_t year = 0;
  CalendarTime t;
  CivilFromDays(days, year, t.month, t.day);
  // The same year range FormatHttpDate accepts; out is written only on success.
  if (year < 1 || year > 9999) return false;
  t.year = static_cast<int>(year);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  t.dayOfWeek = DayOfWeek(days);
  out = t;
  return true;
}

}  // namespace

bool ParseHttpDate(std::string_view text, CalendarTime& utc) {
  int64_t seconds = 0;
  if (!ParseHttpDateSeconds(text, seconds)) return false;
  return UnixToUtcFields(seconds, utc);
}

std::string FormatHttpDate(const CalendarTime& utc) {
  if (!ValidFields(utc)) return std::string();
  const int weekday = DayOfWeek(DaysFromCivil(utc.year, utc.month, utc.day));
  // Valid fields always give 29 characters, e.g. "Sun, 06 Nov 1994 08:49:37 GMT".
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDayNames[weekday],
                utc.day, kMonthNames[utc.month - 1], utc.year, utc.hour, utc.minute, utc.second);
  return text;
}

std::string FormatHttpDate(int64_t unixSeconds) {
  CalendarTime utc;
  if (!UnixToUtcFields(unixSeconds, utc)) return std::string();
  return FormatHttpDate(utc);
}

}  // namespace platform
