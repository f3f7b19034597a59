#include "rx/clock.h"

#include <stdexcept>

namespace rx {

namespace {
Clock* g_main_clock = nullptr;
}

Clock& MainClock() {
  if (!g_main_clock) throw std::logic_error("rx: no main clock is set");
  return *g_main_clock;
}

Clock* TryMainClock() {
  return g_main_clock;
}

void SetMainClock(Clock* clock) {
  g_main_clock = clock;
}

}  // namespace rx
