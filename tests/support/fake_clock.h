// A clock that shows whatever time the test sets.
#pragma once

#include <atomic>

#include "platform/clock.h"

// A counter that reads and writes like a plain integer but may be moved by
// the test while a crawl's worker reads it.
template <typename T>
class SharedValue {
 public:
  SharedValue(T value = 0) : m_value(value) {}
  operator T() const { return m_value.load(); }
  SharedValue& operator=(T value) {
    m_value = value;
    return *this;
  }
  SharedValue& operator+=(T delta) {
    m_value += delta;
    return *this;
  }

 private:
  std::atomic<T> m_value;
};

class FakeClock : public platform::Clock {
 public:
  int64_t NowSeconds() const override { return seconds; }
  platform::CalendarTime NowLocal() const override { return local; }
  uint64_t TickMs() const override { return tickMs; }

  SharedValue<int64_t> seconds{0};
  platform::CalendarTime local{2026, 3, 15, 10, 0, 0, 0};
  SharedValue<uint64_t> tickMs{0};
};
