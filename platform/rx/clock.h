// rx/clock.h: the frame clock that time operators and frame streams read.
// The engine implements it (and so do tests, with a stepped clock); rx never reads wall time.
#pragma once

#include <cstdint>

namespace rx {

template <class T>
class Observable;

// Which time a timed operator follows: scaled time stops when the time scale is 0.
enum class TimeKind { Scaled, Unscaled };

// Times due "now" are treated as reached within this margin, so that sums of frame deltas
// that round below an exact boundary (ten steps of 0.1 s) still reach it on the right step.
inline constexpr double kTimeEpsilon = 1e-6;

class Clock {
 public:
  virtual ~Clock();                              // a clock that ends is no longer the main clock
  virtual double Time() const = 0;               // scaled seconds since start
  virtual double UnscaledTime() const = 0;       // real seconds since start
  virtual double DeltaTime() const = 0;          // scaled seconds of this frame
  virtual double UnscaledDeltaTime() const = 0;  // real seconds of this frame
  virtual std::int64_t FrameCount() const = 0;   // frames begun since start
  virtual Observable<std::int64_t> EveryFrame() const = 0;       // frame phase (4)
  virtual Observable<std::int64_t> EveryAfterFrame() const = 0;  // after-frame phase (6)

  double Now(TimeKind kind) const { return kind == TimeKind::Scaled ? Time() : UnscaledTime(); }
};

// The main clock is the newest clock added that has not been removed (rx/instance_stack.h):
// clocks may end in any order and the main clock never points at one that ended.
Clock& MainClock();                        // the clock time operators use; throws when none is set
Clock* TryMainClock();                     // the clock, or null
void AddMainClock(Clock& clock);           // becomes the main clock
void RemoveMainClock(const Clock& clock);  // no longer a candidate, wherever it is in the order

// Makes a clock the main clock for a scope.
class ScopedMainClock {
 public:
  explicit ScopedMainClock(Clock& clock) : clock_(clock) { AddMainClock(clock); }
  ~ScopedMainClock() { RemoveMainClock(clock_); }
  ScopedMainClock(const ScopedMainClock&) = delete;
  ScopedMainClock& operator=(const ScopedMainClock&) = delete;

 private:
  Clock& clock_;
};

}  // namespace rx
