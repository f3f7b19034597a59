// common/observable_extensions.h: click streams that ignore repeated taps, for buttons
// whose action must not run twice from one double tap.
#pragma once

#include "rx/observable.h"

namespace Quenby::Common::Extensions {

namespace IObservableExtensions {

// How long further clicks are ignored after one passes, in real seconds.
inline constexpr double kClickThrottleSeconds = 0.5;

// A button's click stream passing a click and then ignoring further clicks for 0.5 seconds of real
// time, so that it also works while the game is paused (time scale 0).
template <class T>
rx::Observable<T> OnThrottledClickAsObservable(const rx::Observable<T>& clicks) {
  return clicks.ThrottleFirst(kClickThrottleSeconds, rx::TimeKind::Unscaled);
}
}  // namespace IObservableExtensions

}  // namespace Quenby::Common::Extensions
