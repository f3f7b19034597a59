/*
 * Builds waits that compare the main scheduler's clock with a target fixed when the function is
 * called, not when the wait is awaited.
 */
#include "async/waits.h"

namespace async {

ScheduledWait NextFrame(CancellationToken token) {
  return Frames(1, std::move(token));
}

ScheduledWait Frames(int count, CancellationToken token) {
  const rx::Clock* clock = &MainScheduler().Clock();
  // At frame 10 a count of 2 gives 12.
  const std::int64_t due = clock->FrameCount() + count;
  return ScheduledWait([clock, due] { return clock->FrameCount() >= due; }, std::move(token));
}

ScheduledWait Delay(double seconds, rx::TimeKind kind, CancellationToken token) {
  const rx::Clock* clock = &MainScheduler().Clock();
  const double due = clock->Now(kind) + seconds;
  if (seconds <= 0) return ScheduledWait([] { return true; }, std::move(token));
  // The tolerance accepts a clock whose summed steps land a rounding error short of the target.
  return ScheduledWait([clock, due, kind] { return clock->Now(kind) >= due - rx::kTimeEpsilon; },
                       std::move(token));
}

ScheduledWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
  return ScheduledWait(std::move(condition), std::move(token));
}

}  // namespace async
