/*
 * Exercises the tween library by stepping a real engine in frames of 0.1 s and reading back the
 * local x scale of one shared object. A typical test starts a tween on that object, advances a
 * number of frames and compares the scale with the value that linear easing gives for the elapsed
 * time. Clock, loop and kill behaviour run from tables, where one test body serves a row per case.
 * The ease curves need no engine and are evaluated directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/transform.h"
#include "tween/ease.h"
#include "tween/tween_runner.h"
#include "tween/tweens.h"
#include "ui/canvas_group.h"

namespace {

using tween::Ease;

// Ten frames make one second. The frame counts and expected scales below are worked out from this
// step, so changing it invalidates them.
constexpr double kDt = 0.1;

class Tweens : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  float X() const { return object.GetTransform().LocalScale().x; }

  engine::Engine engine;
  // Must stay below the engine: members are initialised in declaration order, and this reference
  // comes from a call on it.
  engine::SceneObject& object = engine.CreateObject("target");
};

TEST(Eases, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
  // Walks the enum by number, so it relies on Linear being first, InOutBounce last and the values
  // between them having no gaps. An ease added after InOutBounce would not be covered.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    EXPECT_NEAR(tween::Evaluate(ease, 0), 0, 1e-5) << e;
    EXPECT_NEAR(tween::Evaluate(ease, 1), 1, 1e-5) << e;
    // Compared exactly, unlike the ends above: input outside 0..1 must give the very same float as
    // the nearest end.
    EXPECT_EQ(tween::Evaluate(ease, -3), tween::Evaluate(ease, 0)) << e;
    EXPECT_EQ(tween::Evaluate(ease, 4), tween::Evaluate(ease, 1)) << e;
  }
}

TEST(Eases, ShapesGoWhereTheirNamesSay) {
  EXPECT_FLOAT_EQ(tween::Evaluate(Ease::Linear, 0.25f), 0.25f);
  EXPECT_LT(tween::Evaluate(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(tween::Evaluate(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_NEAR(tween::Evaluate(Ease::InOutCubic, 0.5f), 0.5f, 1e-5);
  float peak = 0;
  // Sampled in steps of 0.01 so that the test need not know where the curve peaks.
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, tween::Evaluate(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f) << "back overshoots";
  EXPECT_LT(tween::Evaluate(Ease::InBack, 0.2f), 0) << "and starts by pulling back";
}

TEST_F(Tweens, AScaleTweenEndsItsDurationAfterItWasStarted) {
  int completed = 0;
  // From 1 to 3 in ten frames the scale gains 0.2 a frame: 1.2 after one, 2.0 after five, 3.0
  // after ten.
  tween::ScaleTo(object.GetTransform(), 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completed;
  });
  Frames(1);
  EXPECT_NEAR(X(), 1.2f, 1e-4) << "started between frames, it moves with the next one";
  Frames(4);
  EXPECT_NEAR(X(), 2.0f, 1e-4);
  Frames(5);
  EXPECT_FLOAT_EQ(X(), 3.0f);
  EXPECT_EQ(completed, 1);
  // Runs on past the end to show that the completion callback does not fire again.
  Frames(3);
  EXPECT_EQ(completed, 1);
}

struct ClockCase {
  const char* name;
  bool unscaled;
  double time_scale;
  // Scale after five frames on the way from 1 to 2 in one second. At half speed only 0.25 s of
  // scaled time passes, which gives 1.25.
  float after_half_a_second;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class Clocks : public Tweens, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Clocks, TweensFollowTheClockTheyAreOn) {
  engine.SetTimeScale(GetParam().time_scale);
  tween::ScaleTo(object.GetTransform(), 2.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaledTime(GetParam().unscaled);
  Frames(5);
  EXPECT_NEAR(X(), GetParam().after_half_a_second, 1e-4);
}

// The lambda turns each row's name into the test's suffix, so names must be unique and made of
// characters GoogleTest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, Clocks,
                         ::testing::Values(ClockCase{"Scaled", false, 1, 1.5f},
                                           ClockCase{"ScaledPaused", false, 0, 1.0f},
                                           ClockCase{"ScaledHalfSpeed", false, 0.5, 1.25f},
                                           ClockCase{"UnscaledWhilePaused", true, 0, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoopCase {
  const char* name;
  int loops;
  tween::LoopType type;
  int frames;  // of 0.1 s
  float value;
  // Number of finished passes, the last one included: a tween of two loops that has ended reports
  // 2.
  int steps;
  bool active;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.name;
}

class Loops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, LoopsRestartOrRunBackAndForth) {
  int steps = 0;
  auto handle = tween::ScaleTo(object.GetTransform(), 2.0f, 0.5f)
                    .SetEase(Ease::Linear)
                    .SetLoops(GetParam().loops, GetParam().type)
                    .OnStepComplete([&] { ++steps; });
  Frames(GetParam().frames);
  EXPECT_NEAR(X(), GetParam().value, 1e-4);
  EXPECT_EQ(steps, GetParam().steps);
  EXPECT_EQ(handle.IsActive(), GetParam().active);
}

// A pass takes five frames and moves the scale by 0.2 a frame. Frame 7 is two frames into a
// restarted pass, 1 + 0.4; frame 8 of a yoyo is three frames back from 2, 2 - 0.6. Thirty frames
// are six passes, an even number, so the endless yoyo is at its start again.
INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    ::testing::Values(
        LoopCase{"RestartMidSecondLoop", 3, tween::LoopType::Restart, 7, 1.4f, 1, true},
        LoopCase{"YoyoRunsBack", 2, tween::LoopType::Yoyo, 8, 1.4f, 1, true},
        LoopCase{"YoyoEndsWhereItBegan", 2, tween::LoopType::Yoyo, 10, 1.0f, 2, false},
        LoopCase{"ForeverKeepsGoing", -1, tween::LoopType::Yoyo, 30, 1.0f, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, APunchWobblesAndEndsWhereItBegan) {
  tween::PunchScale(object.GetTransform(), {0.5f, 0.5f, 0.5f}, 1.0f, 4, 0.5f);
  float highest = 1, lowest = 1;
  // One frame more than the ten the punch lasts, so the final check reads the scale after the end.
  // Both extremes are gathered on the way because they fall between the ends.
  for (int i = 0; i < 11; ++i) {
    Frames(1);
    highest = std::max(highest, X());
    lowest = std::min(lowest, X());
  }
  EXPECT_GT(highest, 1.2f);
  EXPECT_LT(lowest, 1.0f) << "it swings back past the start";
  EXPECT_GT(lowest, 0.8f) << "but only half as far, with elasticity 0.5";
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_FLOAT_EQ(tween::PunchOffset(0, 10, 1), 0);
  EXPECT_FLOAT_EQ(tween::PunchOffset(1, 10, 1), 0);
  EXPECT_LE(tween::PunchOffset(0.3f, 1, 0), 0.71f);
}

struct KillCase {
  const char* name;
  bool complete;
  // Five frames in, the scale stands at 2.0. A plain kill leaves it there, while a completing kill
  // jumps to 3.0 and runs the callback.
  float value;
  int completed;
};

void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

class Kills : public Tweens, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Kills, KillingStopsWhereItStandsOrCompletes) {
  int completed = 0;
  auto handle =
      tween::ScaleTo(object.GetTransform(), 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
      });
  Frames(5);
  handle.Kill(GetParam().complete);
  EXPECT_FALSE(handle.IsActive());
  // Enough frames for a live tween to reach its end, so an unchanged value proves that the killed
  // one no longer runs.
  Frames(10);
  EXPECT_NEAR(X(), GetParam().value, 1e-4);
  EXPECT_EQ(completed, GetParam().completed);
  handle.Kill(true);  // a second kill does nothing
  EXPECT_EQ(completed, GetParam().completed);
}

INSTANTIATE_TEST_SUITE_P(Table, Kills,
                         ::testing::Values(KillCase{"WhereItStands", false, 2.0f, 0},
                                           KillCase{"Completed", true, 3.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, KillingByTargetEndsEveryTweenOfIt) {
  auto& group = object.AddComponent<ui::CanvasGroup>();
  tween::AlphaTo(group, 0, 1);
  tween::ScaleTo(object.GetTransform(), 2, 1);
  tween::TweenRunner& runner = tween::TweenRunner::Current();
  EXPECT_EQ(runner.ActiveCount(), 2u);
  // The target is the component, not the object that holds it: the scale tween targets the
  // transform and survives.
  EXPECT_EQ(tween::KillTweensOf(group), 1);
  EXPECT_EQ(runner.ActiveCount(), 1u);
}

TEST_F(Tweens, ATweenOfAFreedObjectEndsSilently) {
  int completed = 0;
  tween::ScaleTo(object.GetTransform(), 2, 1).OnComplete([&] { ++completed; });
  Frames(2);
  engine.Destroy(object);
  // Goes well beyond the tween's ten frames, so a completion that came late would be counted too.
  Frames(20);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tween::TweenRunner::Current().ActiveCount(), 0u);
}

TEST_F(Tweens, DelaysPostponeTheStartAndTheStartValueIsReadThen) {
  tween::ScaleTo(object.GetTransform(), 2.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(3);
  // Changed during the five frames of delay. The tween then runs from 1.5 to 2, and three of its
  // five frames give 1.5 + 0.3 = 1.8; a start value read at creation would give 1.6.
  object.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
  Frames(2);
  EXPECT_NEAR(X(), 1.5f, 1e-4);
  Frames(3);
  EXPECT_NEAR(X(), 1.8f, 1e-4);
}

TEST_F(Tweens, CallbacksMayStartAndKillTweens) {
  tween::TweenHandle second;
  // The callback starts a new tween on the same target while the engine is stepping. The handle is
  // captured by reference, so it has to be declared before the tween and outlive it.
  auto first = tween::ScaleTo(object.GetTransform(), 2.0f, 0.2f).OnComplete([&] {
    second = tween::ScaleTo(object.GetTransform(), 1.0f, 0.2f);
  });
  Frames(3);
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  // Kills the tween from inside its own completion callback, which must neither disturb the final
  // value nor leave the handle active.
  second.OnComplete([&] { second.Kill(); });
  Frames(5);
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_FALSE(second.IsActive());
}

}  // namespace
