/*
 * Advances scaled and unscaled time together, then publishes the frame count in two phases. At
 * scale 2, BeginFrame(0.5) adds 1.0 scaled and 0.5 unscaled.
 */
#include "rx/stepped_clock.h"

namespace rx {

void SteppedClock::BeginFrame(double dt) {
  unscaled_delta_ = dt;
  delta_ = dt * time_scale_;
  unscaled_time_ += unscaled_delta_;
  time_ += delta_;
  ++frame_count_;
}

void SteppedClock::RunFrameCallbacks() {
  frame_.OnNext(frame_count_);
}

void SteppedClock::RunAfterFrameCallbacks() {
  after_frame_.OnNext(frame_count_);
}

void SteppedClock::Step(double dt) {
  BeginFrame(dt);
  RunFrameCallbacks();
  RunAfterFrameCallbacks();
}

}  // namespace rx
