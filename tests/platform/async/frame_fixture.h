// A stepped clock and a scheduler installed as the main ones, stepped as the engine does.
#pragma once

#include <gtest/gtest.h>

#include "async/async.h"
#include "rx/rx.h"

class FrameFixture : public ::testing::Test {
 protected:
  // One frame: frame callbacks, then resumptions, then after-frame callbacks.
  void Step(double dt = 0.1) {
    clock.BeginFrame(dt);
    clock.RunFrameCallbacks();
    scheduler.RunResumptions();
    clock.RunAfterFrameCallbacks();
  }
  void TearDown() override { async::SetUnhandledErrorHook(nullptr); }

  rx::SteppedClock clock;
  async::Scheduler scheduler{clock};
  rx::ScopedMainClock clock_scope{clock};
  async::ScopedMainScheduler scheduler_scope{scheduler};
};
