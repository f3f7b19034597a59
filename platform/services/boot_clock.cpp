/*
 * Reads boot time in milliseconds, unless a replacement clock is installed, which then answers
 * instead.
 */
#include "services/boot_clock.h"

#include <time.h>

namespace services {

namespace {
std::function<std::int64_t()>& TestClock() {
  static std::function<std::int64_t()> clock;
  return clock;
}
}  // namespace

std::int64_t BootClock::Milliseconds() {
  if (const auto& clock = TestClock()) return clock();
  timespec now{};
  // CLOCK_BOOTTIME goes on through suspend, where CLOCK_MONOTONIC stops.
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  // Nanoseconds are cut to whole milliseconds: 2 s and 345,678,901 ns give 2000 + 345 = 2345.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void BootClock::SetForTests(std::function<std::int64_t()> clock) {
  TestClock() = std::move(clock);
}

}  // namespace services
