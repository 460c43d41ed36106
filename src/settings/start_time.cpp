/*
 * Converts between the packed timed-start word and its fields, and runs the per-tick start
 * decision on that word. BuildStartTimeWord clamps the page's input, and PackStartTime then masks
 * each field into its bits. CheckTimedStart unpacks the stored word and returns the decision
 * together with the word to store back, whose latch bit carries state from one tick to the next.
 */
#include "settings/start_time.h"

#include <algorithm>

namespace {

constexpr uint32_t kByte = 0xFF;
constexpr uint32_t kDayMask = 0x7F;

}  // namespace

StartTimeWord UnpackStartTime(int word) {
  const uint32_t w = static_cast<uint32_t>(word);
  StartTimeWord fields;
  fields.minute = static_cast<int>(w & kByte);
  fields.hour = static_cast<int>((w >> 8) & kByte);
  fields.day = static_cast<int>((w >> 16) & kDayMask);
  fields.daySpecified = (w & kStartTimeDaySpecified) != 0;
  fields.am = (w & kStartTimeAm) != 0;
  fields.latch = (w & kTimerLatch) != 0;
  return fields;
}

int PackStartTime(const StartTimeWord& fields) {
  uint32_t w = static_cast<uint32_t>(fields.minute) & kByte;
  w |= (static_cast<uint32_t>(fields.hour) & kByte) << 8;
  w |= (static_cast<uint32_t>(fields.day) & kDayMask) << 16;
  if (fields.daySpecified) w |= kStartTimeDaySpecified;
  if (fields.am) w |= kStartTimeAm;
  if (fields.latch) w |= kTimerLatch;
  return static_cast<int>(w);
}

int BuildStartTimeWord(bool am, bool daySpecified, int day, int hour, int minute) {
  StartTimeWord fields;
  fields.am = am;
  fields.daySpecified = daySpecified;
  fields.day = std::clamp(day, 0, 31);
  fields.hour = std::clamp(hour, 0, 11);
  fields.minute = std::clamp(minute, 0, 59);
  return PackStartTime(fields);
}

TimedStartDecision CheckTimedStart(int word, const platform::CalendarTime& now) {
  const uint32_t w = static_cast<uint32_t>(word);
  const StartTimeWord fields = UnpackStartTime(word);
  if (fields.daySpecified && fields.day != now.day) return {false, word};

  // Stored hours are on a 12-hour dial, and PM adds 12, so 3 PM compares as 15 and 0 AM as 0.
  const int hour = fields.am ? fields.hour : fields.hour + 12;
  if (fields.minute == now.minute && hour == now.hour) {
    if (fields.latch) return {false, word};
    return {true, static_cast<int>(w | kTimerLatch)};
  }
  // Clearing the latch here lets the same minute start a crawl again on a later day.
  return {false, static_cast<int>(w & ~kTimerLatch)};
}
