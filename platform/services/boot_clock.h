// services/boot_clock.h: the device's monotonic clock since boot, deep sleep included
// (CLOCK_BOOTTIME), which changing the wall clock cannot move. The offline bonus measures
// absences with it; tests put a clock of their own in its place.
#pragma once

#include <cstdint>
#include <functional>

namespace services {

class BootClock {
 public:
  BootClock() = delete;

  // Milliseconds since the device booted (or the test clock's value).
  static std::int64_t Milliseconds();
  // Replaces the clock (milliseconds); an empty function restores the device's. Tests only.
  static void SetForTests(std::function<std::int64_t()> clock);
};

}  // namespace services
