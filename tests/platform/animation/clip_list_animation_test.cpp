/*
 * Plays clips from an ordered list of states and checks the pose they write to a child panel,
 * which states are playing and which events arrive. A pose is reached in two ways: a test sets a
 * state's time, weight and enabled flag and calls Sample, or it calls Play and lets engine steps
 * advance the state. The fixture adds "open", which scales the panel from 0 to 1 in 1 s, and
 * "close", which scales it back in 0.5 s. Tests rely on this order when they ask for a state by
 * index.
 */
#include "animation/clip_list_animation.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/transform.h"
#include "test_support.h"

namespace {

using animation::ClipListAnimation;
using animation::PlayMode;
using animation_test::LinearClip;

class ClipListAnimationTest : public ::testing::Test {
 protected:
  ClipListAnimationTest()
      : root(engine.CreateObject("Window")),
        panel(engine.CreateObject("Panel", &root)),
        player(root.AddComponent<ClipListAnimation>()) {
    player.AddClip(LinearClip("open", 1.0f, false, "Panel", "localScale.x", 0.0f, 1.0f));
    player.AddClip(LinearClip("close", 0.5f, false, "Panel", "localScale.x", 1.0f, 0.0f));
  }

  float ScaleX() const { return panel.GetTransform().LocalScale().x; }

  // Comes first because members are initialised in declaration order and the references below are
  // made from it.
  engine::Engine engine;
  engine::SceneObject& root;
  engine::SceneObject& panel;
  ClipListAnimation& player;
};

TEST_F(ClipListAnimationTest, SampledStateAppliesThePoseAtTheAskedTime) {
  for (const float normalized : {0.0f, 0.3f, 0.75f, 1.0f, 1.5f}) {
    auto* open = player.StateAt(0);
    open->SetNormalizedTime(normalized);
    open->SetEnabled(true);
    open->SetWeight(1.0f);
    // Sample writes the pose at once, without a step, and counts only enabled states; hence the
    // flag is set just before it and cleared after.
    player.Sample();
    open->SetEnabled(false);
    // A time beyond the end, such as 1.5, gives the last pose, yet the state keeps the 1.5 it was
    // given.
    EXPECT_NEAR(ScaleX(), std::min(normalized, 1.0f), 1e-5f) << normalized;
  }
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "a disabled state neither advances nor writes";
  EXPECT_FLOAT_EQ(player.StateAt(0)->NormalizedTime(), 1.5f);
}

TEST_F(ClipListAnimationTest, StatesKeepTheirOrderAndAreFoundByIndexOrName) {
  ASSERT_EQ(player.StateCount(), 2u);
  EXPECT_EQ(player.StateAt(0)->Name(), "open");
  EXPECT_EQ(player.StateAt(1)->Name(), "close");
  EXPECT_EQ(player.StateAt(2), nullptr);
  EXPECT_EQ(player.GetState("close"), player.StateAt(1));
  EXPECT_EQ(player.GetState("nope"), nullptr);
  EXPECT_FLOAT_EQ(player.StateAt(1)->Length(), 0.5f);

  // The second argument is the state's name and takes the place of the clip's own. The clip
  // "other" therefore replaces the one in "open", whose length goes from 1 to 2.
  player.AddClip(LinearClip("other", 2.0f, false, "", "localScale.y", 0, 1), "open");
  EXPECT_EQ(player.StateCount(), 2u) << "the same name replaces the clip in place";
  EXPECT_FLOAT_EQ(player.StateAt(0)->Length(), 2.0f);
  EXPECT_TRUE(player.RemoveClip("open"));
  EXPECT_FALSE(player.RemoveClip("open"));
  // Removing a state closes the gap, so "close" moves from index 1 to 0.
  EXPECT_EQ(player.StateAt(0)->Name(), "close");
}

TEST_F(ClipListAnimationTest, PlayedStateAdvancesAndStopsAtItsEndHoldingTheLastPose) {
  ASSERT_TRUE(player.Play("close"));
  EXPECT_TRUE(player.IsPlaying("close"));
  engine.Step(0.2);
  // 0.2 s of 0.5 s is 0.4 of the way from 1 to 0, which leaves 0.6. The third step passes the end,
  // where the state stops and its last pose stays.
  EXPECT_NEAR(ScaleX(), 0.6f, 1e-5f);
  engine.Step(0.2);
  engine.Step(0.2);
  EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
  EXPECT_FALSE(player.IsPlaying("close"));
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipListAnimationTest, PlayStopsTheOthersOfItsLayerOrAll) {
  // Puts the two states on different layers, so that playing "open" for its own layer leaves
  // "close" running and only StopAll ends it.
  player.StateAt(1)->SetLayer(1);
  player.Play("close");
  player.Play("open", PlayMode::StopSameLayer);
  EXPECT_TRUE(player.IsPlaying("close"));
  EXPECT_TRUE(player.IsPlaying("open"));
  player.Play("open", PlayMode::StopAll);
  EXPECT_FALSE(player.IsPlaying("close"));
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FLOAT_EQ(player.StateAt(0)->Time(), 0.0f);
}

TEST_F(ClipListAnimationTest, WeightsBlendTheStatesAndTheRestKeepsTheCurrentValue) {
  struct Case {
    float open_weight, close_weight, expected;
  };
  // At normalized 0.5: open gives 0.5, close gives 0.5 of its way from 1 to 0 = 0.5 too, so
  // place close at its start (1.0) to tell them apart.
  for (const Case& c : {Case{0.5f, 0.5f, 0.75f}, Case{1.0f, 1.0f, 0.75f},
                        Case{0.25f, 0.0f, 0.25f * 0.5f + 0.75f * 4.0f}}) {
    // Sample overwrites the scale, so each case starts again from 4, a value neither clip
    // produces.
    panel.GetTransform().SetLocalScale({4, 1, 1});
    auto* open = player.GetState("open");
    auto* close = player.GetState("close");
    open->SetNormalizedTime(0.5f);
    close->SetNormalizedTime(0.0f);
    open->SetEnabled(c.open_weight > 0);
    close->SetEnabled(c.close_weight > 0);
    open->SetWeight(c.open_weight);
    close->SetWeight(c.close_weight);
    // Weights adding up to 1 or more share the result: 1 and 1 give (0.5 + 1.0) / 2 = 0.75. Below
    // 1, the current value fills the rest: 0.25 * 0.5 + 0.75 * 4 = 3.125.
    player.Sample();
    EXPECT_NEAR(ScaleX(), c.expected, 1e-5f) << c.open_weight << "/" << c.close_weight;
  }
}

TEST_F(ClipListAnimationTest, PlayingAnUnknownStateWarnsAndChangesNothing) {
  animation_test::WarningLog log;
  player.Play("open");
  // The misspelt name must not stop "open", although a valid Play would by default be free to stop
  // other states.
  EXPECT_FALSE(player.Play("opne"));
  EXPECT_TRUE(player.IsPlaying("open"));
  EXPECT_EQ(log.warnings, (std::vector<std::string>{"animation 'Window': no clip state 'opne'"}));
  player.SetLogWarnings(false);
  player.Play("opne");
  EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(ClipListAnimationTest, PlaysTheDefaultStateOnActivationWhenAsked) {
  // The default state is started by activation, so the object is switched off while the player is
  // set up and then on again.
  root.SetActive(false);
  player.SetPlayAutomatically(true);
  player.SetDefaultState("close");
  root.SetActive(true);
  EXPECT_TRUE(player.IsPlaying("close"));
  EXPECT_FALSE(player.IsPlaying("open"));
}

TEST_F(ClipListAnimationTest, UnscaledPlayerRunsWhileTheGameIsPaused) {
  engine.SetTimeScale(0.0);
  player.SetUnscaledTime(true);
  player.Play("open");
  engine.Step(0.25);
  // With the game's time standing still, 0.25 s of real step time moves the 1 s clip to 0.25.
  EXPECT_NEAR(ScaleX(), 0.25f, 1e-5f);
}

TEST_F(ClipListAnimationTest, EventsOfAPlayedStateArriveOnce) {
  auto clip = LinearClip("pop", 0.4f, false, "Panel", "localScale.x", 0, 1);
  // The event lies exactly on the clip's end, where the state stops, and must still arrive. The
  // steps below go on to 0.6 s to show that it does not come twice.
  clip->AddEvent(0.4f, "Kill");
  player.AddClip(clip);
  std::vector<std::string> seen;
  auto sub = player.Events().Subscribe(
      [&](const animation::ClipListEvent& e) { seen.push_back(e.state + ":" + e.name); });
  player.Play("pop");
  for (int frame = 0; frame < 6; ++frame) engine.Step(0.1);
  sub.Dispose();
  EXPECT_EQ(seen, (std::vector<std::string>{"pop:Kill"}));
}

}  // namespace
