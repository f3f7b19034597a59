// common/time_span_extension.h: awaiting a duration. `co_await TimeSpanExtension::
// GetAwaiter(500ms)` in a routine or task resumes on the main thread, in the resumption
// phase of the first frame on which the duration has passed; a duration of 0 or less
// continues at once.
#pragma once

#include <chrono>

#include "async/waits.h"
#include "rx/clock.h"

namespace Quenby::Common::Extensions {

namespace TimeSpanExtension {

// The awaitable of `duration`, measured in scaled game time unless `kind` says otherwise
// (scaled time stands still while the time scale is 0).
template <class Rep, class Period>
async::ScheduledWait GetAwaiter(std::chrono::duration<Rep, Period> duration,
                                rx::TimeKind kind = rx::TimeKind::Scaled) {
  // A wait in the scheduler rather than the first value of a timer stream: a coroutine that
  // ends when the value resumes it would free the awaiter while the stream still completes
  // into it.
  return async::Delay(std::chrono::duration<double>(duration).count(), kind);
}

}  // namespace TimeSpanExtension

}  // namespace Quenby::Common::Extensions
