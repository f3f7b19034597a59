/*
 * Steps an engine by fixed times and checks which state an Animator is in, how far it has played
 * and what it writes to a panel's transform. The fixture builds a dialog with a child panel and
 * gives its animator the controller from DialogController; several tests swap in a controller of
 * their own. A test sets triggers or calls Play, then steps, and reads the result through Info and
 * PanelScaleX. A trigger takes effect during a step, while Play changes the state at once. The
 * last test checks a controller alone, without an engine.
 */
#include "animation/animator.h"

#include <gtest/gtest.h>

#include <limits>

#include "animation/name_hash.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "test_support.h"

namespace {

using animation::Animator;
using animation::AnimatorController;
using animation::NameHash;
using animation_test::LinearClip;

// A dialog: "Idle" loops, "Open" (0.5 s) grows the panel from 0.5 to 1, "Close" (0.25 s)
// shrinks it to 0; any state goes to "Open" on "open" and to "Close" on "close".
std::shared_ptr<AnimatorController> DialogController() {
  // The order matters: a state needs its clip and a transition its target state to exist already,
  // or the call throws. "Idle" is added first and no default is set, so playback starts there.
  auto c = std::make_shared<AnimatorController>("Dialog");
  c->AddClip(LinearClip("idle", 1.0f, true, "Panel", "localPosition.y", 0, 10));
  c->AddClip(LinearClip("open", 0.5f, false, "Panel", "localScale.x", 0.5f, 1.0f));
  c->AddClip(LinearClip("close", 0.25f, false, "Panel", "localScale.x", 1.0f, 0.0f));
  c->AddState("Idle", "idle");
  c->AddState("Open", "open");
  c->AddState("Close", "close");
  c->AddTransition("*", "Open", "open");
  c->AddTransition("*", "Close", "close");
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The panel is a child of the dialog under the name the clips use as their path; that is how the
  // animator on the dialog reaches it.
  AnimatorTest()
      : dialog(engine.CreateObject("Dialog")),
        panel(engine.CreateObject("Panel", &dialog)),
        animator(dialog.AddComponent<Animator>()) {
    animator.SetController(DialogController());
  }

  float PanelScaleX() const { return panel.GetTransform().LocalScale().x; }
  animation::StateInfo Info() const { return animator.CurrentStateInfo(0); }

  // Declared before the references because members are initialised in this order, and the objects
  // behind them are created through the engine.
  engine::Engine engine;
  engine::SceneObject& dialog;
  engine::SceneObject& panel;
  Animator& animator;
};

TEST_F(AnimatorTest, TriggerOpenPlaysOpenWithNormalisedTimeBetweenZeroAndOne) {
  engine.Step(0.1);
  ASSERT_TRUE(Info().IsName("Idle"));
  EXPECT_TRUE(Info().loop);

  animator.SetTrigger("open");
  // The step takes the transition first and then advances the new state by the full 0.1 s, so
  // "Open" already stands at 0.1 / 0.5 = 0.2.
  engine.Step(0.1);
  ASSERT_TRUE(Info().IsName("Open"));
  EXPECT_EQ(Info().short_name_hash, NameHash("Open"));
  EXPECT_FALSE(Info().loop);
  EXPECT_FLOAT_EQ(Info().length, 0.5f);
  EXPECT_FLOAT_EQ(Info().speed, 1.0f);
  // The loop sees the times 0.2, 0.4 and 0.6. The panel follows them from 0.5 to 1, for example
  // 0.5 + 0.5 * 0.2 = 0.6.
  for (int frame = 0; frame < 3; ++frame) {
    const float t = Info().normalized_time;
    EXPECT_GT(t, std::numeric_limits<float>::epsilon());
    EXPECT_LT(t, 1.0f - std::numeric_limits<float>::epsilon());
    EXPECT_NEAR(PanelScaleX(), 0.5f + 0.5f * t, 1e-5f);
    engine.Step(0.1);
  }
  EXPECT_FALSE(animator.IsTriggerSet(NameHash("open"))) << "the transition consumed it";
}

TEST_F(AnimatorTest, StateThatDoesNotLoopHoldsItsLastPose) {
  animator.SetTrigger("open");
  for (int frame = 0; frame < 8; ++frame) engine.Step(0.1);
  EXPECT_TRUE(Info().IsName("Open"));
  // Eight steps make 0.8 s, and 0.8 / 0.5 = 1.6: the time counts on past the end while the pose
  // stays at the clip's last value.
  EXPECT_NEAR(Info().normalized_time, 1.6f, 1e-4f);
  EXPECT_FLOAT_EQ(PanelScaleX(), 1.0f);
}

TEST_F(AnimatorTest, LoopingStateWrapsItsPoseAndCountsLoops) {
  for (int frame = 0; frame < 25; ++frame) engine.Step(0.1);
  // 2.5 s of a 1 s clip are two full loops and a half. The whole part counts the loops and the
  // fraction gives the pose: half of the way from 0 to 10 is 5.
  EXPECT_NEAR(Info().normalized_time, 2.5f, 1e-4f);
  EXPECT_NEAR(panel.GetTransform().LocalPosition().y, 5.0f, 1e-3f);
}

TEST_F(AnimatorTest, PlaybackAndStateSpeedsScaleTheAdvanceAndTheReportedSpeed) {
  auto c = DialogController();
  c->AddState("SlowOpen", "open", 0.5f);
  c->AddTransition("*", "SlowOpen", "slow");
  animator.SetController(c);
  // Both speeds multiply: 4 * 0.5 = 2. A step of 0.1 s then plays 0.2 s of the 0.5 s clip, which
  // is 0.4.
  animator.SetSpeed(4.0f);
  animator.SetTrigger("slow");
  engine.Step(0.1);
  EXPECT_TRUE(Info().IsName("SlowOpen"));
  EXPECT_FLOAT_EQ(Info().speed, 2.0f);
  EXPECT_NEAR(Info().normalized_time, 0.4f, 1e-5f);
  animator.SetSpeed(0.0f);
  engine.Step(0.1);
  EXPECT_NEAR(Info().normalized_time, 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(Info().speed, 0.0f);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
  engine.SetTimeScale(0.0);
  animator.SetTrigger("open");
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(Info().normalized_time, 0.0f);
  animator.SetUnscaledTime(true);
  // 0.1 s gives 0.2 only in "Open", which lasts 0.5 s; in "Idle", which lasts 1 s, it would be
  // 0.1. The trigger set during the pause has therefore worked.
  engine.Step(0.1);
  EXPECT_NEAR(Info().normalized_time, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, TriggerWithoutATransitionFromTheStateStaysSetUntilUsedOrReset) {
  auto c = std::make_shared<AnimatorController>();
  c->AddClip(LinearClip("idle", 1.0f, true, "Panel", "localScale.x", 1, 1));
  c->AddClip(LinearClip("open", 0.5f, false, "Panel", "localScale.x", 0.5f, 1.0f));
  c->AddState("Hidden", "idle");
  c->AddState("Idle", "idle");
  c->AddState("Open", "open");
  // "Hidden" can be left only by time, once 0.45 of its 1 s clip has played. The trigger set below
  // finds no use there and has to wait.
  c->AddTransition("Hidden", "Idle", std::nullopt, 0.45f);
  c->AddTransition("Idle", "Open", "open");
  animator.SetController(c);
  animator.SetTrigger("open");
  engine.Step(0.1);
  EXPECT_TRUE(Info().IsName("Hidden"));
  EXPECT_TRUE(animator.IsTriggerSet(NameHash("open")));
  // The fifth step in all reaches 0.5, past the exit time of 0.45, and enters "Idle". The waiting
  // trigger is used one step later, not in the same step.
  for (int frame = 0; frame < 4; ++frame) engine.Step(0.1);
  EXPECT_TRUE(Info().IsName("Idle")) << "the exit time was reached";
  engine.Step(0.1);
  EXPECT_TRUE(Info().IsName("Open"));

  animator.Play("Idle");
  animator.SetTrigger("open");
  animator.ResetTrigger("open");
  engine.Step(0.1);
  EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesTheStateWhenItEnds) {
  auto c = DialogController();
  c->AddTransition("Close", "Idle", std::nullopt, 1.0f);
  animator.SetController(c);
  animator.SetTrigger("close");
  // 0.2 s of 0.25 s is 0.8, so the panel has shrunk from 1 to 0.2.
  engine.Step(0.2);
  EXPECT_TRUE(Info().IsName("Close"));
  EXPECT_NEAR(PanelScaleX(), 0.2f, 1e-5f);
  // The clip ends 0.05 s into this step. The exit time is checked after the advance, and the rest
  // of the step is not carried over, so "Idle" starts at 0.
  engine.Step(0.1);
  EXPECT_TRUE(Info().IsName("Idle"));
  EXPECT_FLOAT_EQ(Info().normalized_time, 0.0f);
}

TEST_F(AnimatorTest, ActivationReentersTheDefaultStateWithNoTriggerSet) {
  animator.SetTrigger("open");
  engine.Step(0.1);
  // No step follows before the deactivation, so this trigger is still waiting when the dialog is
  // switched off.
  animator.SetTrigger("close");
  dialog.SetActive(false);
  dialog.SetActive(true);
  EXPECT_TRUE(Info().IsName("Idle"));
  EXPECT_FALSE(animator.IsTriggerSet(NameHash("close")));
  animator.SetEnabled(false);
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(Info().normalized_time, 0.0f) << "a disabled animator does not advance";
}

TEST_F(AnimatorTest, PlayEntersAStateAtANormalisedTime) {
  EXPECT_TRUE(animator.Play("Open", 0.5f));
  EXPECT_NEAR(Info().normalized_time, 0.5f, 1e-6f);
  // Entered at 0.5, which is 0.25 s, the clip moves on to 0.35 s or 0.7, and the panel to 0.5 +
  // 0.5 * 0.7 = 0.85.
  engine.Step(0.1);
  EXPECT_NEAR(PanelScaleX(), 0.85f, 1e-5f);
  EXPECT_TRUE(animator.Play(NameHash("Close")));
  EXPECT_TRUE(Info().IsName("Close"));
}

TEST_F(AnimatorTest, UnknownNamesWarnUnlessWarningsAreOff) {
  animation_test::WarningLog log;
  // An unknown name is reported and dropped; it must not be kept as a trigger that is set.
  animator.SetTrigger("opne");
  EXPECT_FALSE(animator.Play("Opne"));
  EXPECT_FALSE(animator.IsTriggerSet(NameHash("opne")));
  ASSERT_EQ(log.warnings.size(), 2u);
  EXPECT_EQ(log.warnings[0], "animator 'Dialog': trigger 'opne' does not exist");
  EXPECT_EQ(log.warnings[1], "animator 'Dialog': state 'Opne' does not exist");

  animator.SetLogWarnings(false);
  animator.SetTrigger("opne");
  animator.Play(NameHash("Opne"));
  EXPECT_EQ(log.warnings.size(), 2u);
}

TEST_F(AnimatorTest, ReportsClipsStatesAndLayers) {
  ASSERT_EQ(animator.Clips().size(), 3u);
  EXPECT_EQ(animator.Clips()[1]->Name(), "open");
  EXPECT_FLOAT_EQ(animator.Clips()[1]->Length(), 0.5f);
  EXPECT_TRUE(animator.HasState(0, NameHash("Open")));
  // Names are case-sensitive: "open" is the clip and the trigger, "Open" the state.
  EXPECT_FALSE(animator.HasState(0, NameHash("open")));
  EXPECT_FALSE(animator.HasState(1, NameHash("Open")));
  EXPECT_EQ(animator.LayerCount(), 1);
  // Asking for the state of a layer that does not exist throws, whereas HasState simply answers
  // false.
  EXPECT_THROW(animator.CurrentStateInfo(1), std::out_of_range);
}

TEST_F(AnimatorTest, WithoutAControllerReportsNoState) {
  animator.SetController(nullptr);
  // A step without a controller must pass quietly and leave an empty state info, whose hash is 0.
  engine.Step(0.1);
  EXPECT_EQ(Info().short_name_hash, 0);
  EXPECT_TRUE(animator.Clips().empty());
}

TEST_F(AnimatorTest, EventsArriveOnceWhenTheStatePassesThem) {
  auto c = std::make_shared<AnimatorController>();
  auto clip = LinearClip("blink", 0.5f, true, "", "localScale.x", 0, 1);
  clip->AddEvent(0.0f, "start");
  clip->AddEvent(0.25f, "half");
  c->AddClip(clip);
  c->AddState("Blink", "blink");
  animator.SetController(c);
  std::vector<std::string> seen;
  auto sub = animator.Events().Subscribe(
      [&](const animation::AnimatorEvent& e) { seen.push_back(e.state + ":" + e.name); });
  // An event at time 0 belongs to the first step. The third step passes the clip's end at 0.5 and
  // stops 0.1 s into the next loop, so "start" comes again but "half" does not.
  engine.Step(0.1);  // 0.0 .. 0.1
  engine.Step(0.2);  // .. 0.3
  engine.Step(0.3);  // .. 0.6: the next loop starts
  sub.Dispose();
  EXPECT_EQ(seen, (std::vector<std::string>{"Blink:start", "Blink:half", "Blink:start"}));
}

TEST(AnimatorControllerTest, RefusesInconsistentDefinitions) {
  AnimatorController c;
  c.AddClip(LinearClip("open", 0.5f, false, "", "localScale.x", 0, 1));
  c.AddState("Open", "open");
  EXPECT_THROW(c.AddState("Open", "open"), std::invalid_argument);
  EXPECT_THROW(c.AddState("Other", "nope"), std::invalid_argument);
  EXPECT_THROW(c.AddState("", "open"), std::invalid_argument);
  EXPECT_THROW(c.SetDefaultState("Nope"), std::invalid_argument);
  EXPECT_THROW(c.AddTransition("*", "Nope", "t"), std::invalid_argument);
  EXPECT_THROW(c.AddTransition("Nope", "Open", "t"), std::invalid_argument);
  EXPECT_THROW(c.AddTransition("*", "Open", std::nullopt), std::invalid_argument);
  EXPECT_THROW(c.AddTransition("*", "Open", std::nullopt, -1.0f), std::invalid_argument);
  EXPECT_THROW(animation::AnimationClip("bad", -1.0f, false), std::invalid_argument);
  // The refused calls must leave nothing behind: the default is still the first state, and no
  // transition was added.
  EXPECT_EQ(c.DefaultState(), 0);
  EXPECT_TRUE(c.Transitions().empty());
}

}  // namespace
