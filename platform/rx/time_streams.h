// rx/time_streams.h: streams made from the main clock and from callback-style events.
// Timer and Interval are checked in the frame phase (4) of each frame; their clock is the
// main clock at the time of subscription.
#pragma once

#include <cstdint>
#include <memory>

#include "rx/clock.h"
#include "rx/observable.h"

namespace rx {

// The frame count, once per frame in the frame phase (4).
inline Observable<std::int64_t> EveryFrame() {
  return Defer([] { return MainClock().EveryFrame(); });
}

// The frame count, once per frame in the after-frame phase (6).
inline Observable<std::int64_t> EveryAfterFrame() {
  return Defer([] { return MainClock().EveryAfterFrame(); });
}

// 0 on the first frame on which `seconds` have passed since subscription, then completion.
inline Observable<std::int64_t> Timer(double seconds, TimeKind kind = TimeKind::Scaled) {
  return Defer([seconds, kind] {
    const Clock* clock = &MainClock();
    const double due = clock->Now(kind) + seconds;
    return clock->EveryFrame()
        .Where([clock, due, kind](std::int64_t) { return clock->Now(kind) >= due - kTimeEpsilon; })
        .Take(1)
        .Select([](std::int64_t) { return std::int64_t{0}; });
  });
}

// 0, 1, 2... on a fixed schedule of one value per `period`, at most one per frame.
inline Observable<std::int64_t> Interval(double period, TimeKind kind = TimeKind::Scaled) {
  return Defer([period, kind] {
    const Clock* clock = &MainClock();
    struct State {
      double next_due;
      std::int64_t count = 0;
    };
    auto state = std::make_shared<State>(State{clock->Now(kind) + period});
    return clock->EveryFrame()
        .Where([clock, state, period, kind](std::int64_t) {
          if (clock->Now(kind) < state->next_due - kTimeEpsilon) return false;
          state->next_due += period;
          return true;
        })
        .Select([state](std::int64_t) { return state->count++; });
  });
}

// A stream over a callback registration: `add(handler)` returns a token that `remove(token)`
// takes back when the subscription ends.
template <class T, class Add, class Remove>
Observable<T> FromEvent(Add add, Remove remove) {
  return Observable<T>([add, remove](Observer<T> o) mutable {
    auto down = std::make_shared<const Observer<T>>(std::move(o));
    auto token = add([down](const T& v) { down->Next(v); });
    return Disposable([remove, token]() mutable { remove(token); });
  });
}

}  // namespace rx
