/*
 * Holds the registered clocks behind the main-clock lookups; a clock's destructor takes it off the
 * stack.
 */
#include "rx/clock.h"

#include <stdexcept>

#include "rx/instance_stack.h"

namespace rx {

namespace {
InstanceStack<Clock>& Clocks() {
  // Built on first use, so clocks created during static initialisation can register.
  static InstanceStack<Clock> clocks;
  return clocks;
}
}  // namespace

Clock::~Clock() {
  RemoveMainClock(*this);
}

Clock& MainClock() {
  Clock* clock = Clocks().Top();
  if (!clock) throw std::logic_error("rx: no main clock is set");
  return *clock;
}

Clock* TryMainClock() {
  return Clocks().Top();
}

void AddMainClock(Clock& clock) {
  Clocks().Push(&clock);
}

void RemoveMainClock(const Clock& clock) {
  Clocks().Remove(&clock);
}

}  // namespace rx
