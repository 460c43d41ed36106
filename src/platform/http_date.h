// Dates as HTTP carries them (Last-Modified, If-Modified-Since).
//
// Thread-safe pure functions; none throws. Failure is a false result or an
// empty text, never a guessed date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform {

// Reads an HTTP date in any of the three forms servers send (RFC 1123
// "Sun, 06 Nov 1994 08:49:37 GMT", RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT",
// asctime "Sun Nov  6 08:49:37 1994"), and the common variants with a
// numeric zone, into Unix seconds. False when the text is not a date.
// Implemented next to the rest of the libcurl calls.
bool ParseHttpDateSeconds(std::string_view text, int64_t& seconds);

// The same date as UTC calendar fields (dayOfWeek filled in).
bool ParseHttpDate(std::string_view text, CalendarTime& utc);

// "%a, %d %b %Y %H:%M:%S GMT" with English day and month names whatever the
// process locale. The weekday is computed from the date; utc.dayOfWeek is
// not read. Empty when a field is out of range (month 1..12, a day that the
// month has, hour 0..23, minute 0..59, second 0..60, year 1..9999).
std::string FormatHttpDate(const CalendarTime& utc);
std::string FormatHttpDate(int64_t unixSeconds);

}  // namespace platform
