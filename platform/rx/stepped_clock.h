// rx/stepped_clock.h: a clock advanced by hand, one frame at a time.
// Tests use it directly; the engine's own clock follows the same phases.
#pragma once

#include "rx/clock.h"
#include "rx/subject.h"

namespace rx {

class SteppedClock final : public Clock {
 public:
  double Time() const override { return time_; }
  double UnscaledTime() const override { return unscaled_time_; }
  double DeltaTime() const override { return delta_; }
  double UnscaledDeltaTime() const override { return unscaled_delta_; }
  std::int64_t FrameCount() const override { return frame_count_; }
  Observable<std::int64_t> EveryFrame() const override { return frame_.AsObservable(); }
  Observable<std::int64_t> EveryAfterFrame() const override { return after_frame_.AsObservable(); }

  void SetTimeScale(double scale) { time_scale_ = scale; }  // 0 stops scaled time
  double TimeScale() const { return time_scale_; }

  void BeginFrame(double dt);     // advances both times by dt (scaled) and the frame count
  void RunFrameCallbacks();       // the frame phase: every-frame streams, timers
  void RunAfterFrameCallbacks();  // the after-frame phase
  void Step(double dt);           // all three, in order

 private:
  double time_ = 0, unscaled_time_ = 0, delta_ = 0, unscaled_delta_ = 0, time_scale_ = 1;
  std::int64_t frame_count_ = 0;
  Subject<std::int64_t> frame_;
  Subject<std::int64_t> after_frame_;
};

}  // namespace rx
