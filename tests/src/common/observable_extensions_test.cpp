/*
 * Checks that a throttled click stream lets a click through and then drops others for half a
 * second. The fixture feeds clicks by hand through a subject, and stepping the engine moves the
 * clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/observable_extensions.h"
#include "engine/engine.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace {

using Quenby::Common::Extensions::IObservableExtensions::OnThrottledClickAsObservable;

class ThrottledClicks : public ::testing::Test {
 protected:
  ThrottledClicks() {
    subscription = OnThrottledClickAsObservable(clicks.AsObservable()).Subscribe([this](int v) {
      passed.push_back(v);
    });
  }
  ~ThrottledClicks() override { subscription.Dispose(); }
  engine::Engine engine;
  rx::Subject<int> clicks;
  rx::Disposable subscription;
  std::vector<int> passed;
};

// Click 1 passes at 0 s; 2 and 3 are dropped at 0 s and 0.3 s. Click 4 passes at 0.5 s, so the
// dropped ones didn't prolong the window. It opens a new one that drops 5, and 6 passes at 1.1 s.
TEST_F(ThrottledClicks, IgnoresClicksForHalfASecondAfterOnePasses) {
  clicks.OnNext(1);
  clicks.OnNext(2);
  engine.Step(0.3);
  clicks.OnNext(3);
  engine.Step(0.2);
  clicks.OnNext(4);
  clicks.OnNext(5);
  engine.Step(0.6);
  clicks.OnNext(6);
  EXPECT_EQ(passed, (std::vector<int>{1, 4, 6}));
}

TEST_F(ThrottledClicks, TheWindowEndsWhileTheGameIsPaused) {
  // A time scale of 0 stops game time, so the window must be measured in real time for click 2 to
  // pass.
  engine.SetTimeScale(0);
  clicks.OnNext(1);
  engine.Step(0.6);
  clicks.OnNext(2);
  EXPECT_EQ(passed, (std::vector<int>{1, 2}));
}

}  // namespace
