// A clock that shows whatever time the test sets.
#pragma once

#include "platform/clock.h"

class FakeClock : public platform::Clock {
 public:
  int64_t NowSeconds() const override { return seconds; }
  platform::CalendarTime NowLocal() const override { return local; }
  uint64_t TickMs() const override { return tickMs; }

  int64_t seconds = 0;
  platform::CalendarTime local{2026, 3, 15, 10, 0, 0, 0};
  uint64_t tickMs = 0;
};
