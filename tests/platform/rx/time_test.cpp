/*
 * Drives time-based streams with a clock that moves only when stepped, so no test waits for real
 * time. The fixture makes its clock the main one, which is how Timer, Interval, Delay and the
 * others find it without an argument. Expected results are frame numbers or values, worked out
 * from the step length and from whether a stream follows scaled or unscaled time. The last test
 * covers the choice of main clock itself and needs no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rx/rx.h"

namespace {

class TimeStreams : public ::testing::Test {
 protected:
  // Steps `frames` frames of `dt` and returns after how many frames `flag` became true.
  int StepsUntil(const bool& flag, double dt, int frames) {
    for (int i = 1; i <= frames; ++i) {
      clock.Step(dt);
      if (flag) return i;
    }
    // The flag never became true within the given frames; -1 cannot match an expected frame.
    return -1;
  }

  // Must stand before `scope`, which takes it as its argument. Members are destroyed in reverse
  // order, so the scope ends while the clock is still alive.
  rx::SteppedClock clock;
  rx::ScopedMainClock scope{clock};
};

TEST_F(TimeStreams, TimerFiresOnTheFrameItsTimeIsReached) {
  struct Case {
    double seconds;
    double dt;
    int expected_frame;
  };
  // At 0.2 per frame, 0.5 s is passed on frame 3 (0.6). Ten additions of 0.1 in double come out
  // just below 1.0, yet frame 10 is expected, so rounding must not cost a frame. Zero seconds
  // still waits for the first step.
  for (const Case& c :
       {Case{1.0, 0.1, 10}, Case{0.5, 0.2, 3}, Case{0.0, 0.1, 1}, Case{1.0, 1.0 / 60, 60}}) {
    bool fired = false;
    int completed = 0;
    auto sub = rx::Timer(c.seconds).Subscribe([&](std::int64_t) { fired = true; }, nullptr,
                                              [&] { ++completed; });
    EXPECT_EQ(StepsUntil(fired, c.dt, 200), c.expected_frame) << c.seconds << " s at " << c.dt;
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TimeStreams, TimeScaleZeroStopsScaledTimersOnly) {
  clock.SetTimeScale(0);
  bool scaled = false, unscaled = false;
  auto a = rx::Timer(0.5, rx::TimeKind::Scaled).Subscribe([&] { scaled = true; });
  auto b = rx::Timer(0.5, rx::TimeKind::Unscaled).Subscribe([&] { unscaled = true; });
  for (int i = 0; i < 10; ++i) clock.Step(0.1);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(unscaled);
  // Steps of 0.1 now count as 0.2 scaled seconds: 0.2 and 0.4 fall short of 0.5, and 0.6 reaches
  // it. The ten steps at scale 0 added nothing.
  clock.SetTimeScale(2);
  clock.Step(0.1);
  clock.Step(0.1);
  EXPECT_FALSE(scaled);
  clock.Step(0.1);
  EXPECT_TRUE(scaled) << "0.6 scaled seconds after three steps at time scale 2";
}

TEST_F(TimeStreams, IntervalKeepsAFixedScheduleAtMostOncePerFrame) {
  std::vector<std::int64_t> ticks;
  std::vector<std::int64_t> frames;
  auto sub = rx::Interval(0.25).Subscribe([&](std::int64_t n) {
    ticks.push_back(n);
    frames.push_back(clock.FrameCount());
  });
  // Due times count from the start, not from the last tick. Counted from frame 3 at 0.3, the
  // second tick would be due at 0.55 and come on frame 6 instead of 5.
  for (int i = 0; i < 10; ++i) clock.Step(0.1);
  // Due at 0.25, 0.5, 0.75, 1.0: frames 3, 5, 8, 10.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2, 3}));
  EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 5, 8, 10}));
  sub.Dispose();
  clock.Step(1.0);
  EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(TimeStreams, IntervalOnUnscaledTimeIgnoresTimeScale) {
  clock.SetTimeScale(0);
  int scaled = 0, unscaled = 0;
  auto a = rx::Interval(0.1).Subscribe([&] { ++scaled; });
  auto b = rx::Interval(0.1, rx::TimeKind::Unscaled).Subscribe([&] { ++unscaled; });
  for (int i = 0; i < 5; ++i) clock.Step(0.1);
  EXPECT_EQ(scaled, 0);
  // A period equal to the step ticks on every frame, so none of the five may be lost to rounding.
  EXPECT_EQ(unscaled, 5);
}

TEST_F(TimeStreams, DelayDeliversValuesAndCompletionLater) {
  rx::Subject<int> s;
  std::vector<std::pair<int, std::int64_t>> seen;
  bool completed = false;
  auto sub = s.AsObservable().Delay(0.3).Subscribe(
      [&](int v) { seen.emplace_back(v, clock.FrameCount()); }, nullptr, [&] { completed = true; });
  s.OnNext(1);
  clock.Step(0.1);
  s.OnNext(2);
  // Completion is sent while both values are still waiting, and it must not discard them. Value 1
  // from time 0 is due at 0.3 on frame 3, value 2 from 0.1 at 0.4 on frame 4.
  s.OnCompleted();
  for (int i = 0; i < 5; ++i) clock.Step(0.1);
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::int64_t>>{{1, 3}, {2, 4}}));
  EXPECT_TRUE(completed);
}

TEST_F(TimeStreams, DelayOnScaledTimeWaitsWhilePaused) {
  rx::Subject<int> s;
  int scaled = 0, unscaled = 0;
  auto a = s.AsObservable().Delay(0.2).Subscribe([&] { ++scaled; });
  auto b = s.AsObservable().Delay(0.2, rx::TimeKind::Unscaled).Subscribe([&] { ++unscaled; });
  // Scaled time stands still from here on, so only the unscaled delay can reach its 0.2 seconds.
  clock.SetTimeScale(0);
  s.OnNext(1);
  for (int i = 0; i < 5; ++i) clock.Step(0.1);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TimeStreams, DisposedDelayDeliversNothing) {
  rx::Subject<int> s;
  int calls = 0;
  auto sub = s.AsObservable().Delay(0.1).Subscribe([&] { ++calls; });
  s.OnNext(1);
  // The value is already waiting in the delay at this point; disposing has to drop it too.
  sub.Dispose();
  for (int i = 0; i < 3; ++i) clock.Step(0.1);
  EXPECT_EQ(calls, 0);
}

TEST_F(TimeStreams, ThrottleFirstPassesOneValuePerWindow) {
  rx::Subject<int> s;
  std::vector<int> seen;
  auto sub = s.AsObservable().ThrottleFirst(0.25).Subscribe([&](int v) { seen.push_back(v); });
  for (int i = 0; i < 10; ++i) {
    // The value at 0.0 passes and shuts the window until 0.25, so 0.1 and 0.2 are dropped and 0.3
    // passes. The next window starts at the value that passed, not at 0.25.
    s.OnNext(i);  // values at t = 0.0, 0.1, ... 0.9
    clock.Step(0.1);
  }
  // Windows open at 0.0, 0.3, 0.6, 0.9.
  EXPECT_EQ(seen, (std::vector<int>{0, 3, 6, 9}));
}

TEST_F(TimeStreams, ThrottleFirstOnScaledTimeHoldsWhilePaused) {
  rx::Subject<int> s;
  std::vector<int> scaled, unscaled;
  auto a = s.AsObservable().ThrottleFirst(0.25).Subscribe([&](int v) { scaled.push_back(v); });
  auto b = s.AsObservable().ThrottleFirst(0.25, rx::TimeKind::Unscaled).Subscribe([&](int v) {
    unscaled.push_back(v);
  });
  clock.SetTimeScale(0);
  for (int i = 0; i < 4; ++i) {
    s.OnNext(i);
    clock.Step(0.1);
  }
  // The first value passes even while paused, but its scaled window never ends. In unscaled time
  // the value sent at 0.3 opens a new one.
  EXPECT_EQ(scaled, (std::vector<int>{0}));
  EXPECT_EQ(unscaled, (std::vector<int>{0, 3}));
}

TEST_F(TimeStreams, EveryFrameAndEveryAfterFrameRunInTheirPhases) {
  std::vector<std::string> log;
  auto a = rx::EveryFrame().Subscribe(
      [&](std::int64_t f) { log.push_back("frame" + std::to_string(f)); });
  auto b = rx::EveryAfterFrame().Subscribe(
      [&](std::int64_t f) { log.push_back("after" + std::to_string(f)); });
  // The three calls run the phases of one frame separately, which lets the log show what happens
  // between them. The Step below runs both callback phases in one call.
  clock.BeginFrame(0.1);
  log.push_back("begin");
  clock.RunFrameCallbacks();
  log.push_back("middle");
  clock.RunAfterFrameCallbacks();
  clock.Step(0.1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"begin", "frame1", "middle", "after1", "frame2", "after2"}));
}

TEST(MainClock, IsTheNewestLiveOneWhicheverEndsFirst) {
  auto a = std::make_unique<rx::SteppedClock>();
  auto scope_a = std::make_unique<rx::ScopedMainClock>(*a);
  auto b = std::make_unique<rx::SteppedClock>();
  auto scope_b = std::make_unique<rx::ScopedMainClock>(*b);
  EXPECT_EQ(rx::TryMainClock(), b.get());
  // Scopes may end in any order. Ending the older one must remove only its own clock, and must not
  // bring that clock back when the newer scope ends.
  scope_a.reset();
  EXPECT_EQ(rx::TryMainClock(), b.get()) << "ending an older scope keeps the newest";
  scope_b.reset();
  EXPECT_EQ(rx::TryMainClock(), nullptr) << "never the clock whose scope ended first";

  // Registered without a scope, so only the clock's own destruction can remove it.
  rx::AddMainClock(*a);
  a.reset();
  EXPECT_EQ(rx::TryMainClock(), nullptr) << "a clock that is destroyed stops being main";
}

}  // namespace
