/*
 * Checks the timers that BehaviourExtensions starts on a behaviour: one-shot and repeating, in
 * game time or real time. Each test starts timers with an action that records the frame number,
 * steps the engine by fixed amounts and compares the frames. The rest covers how a timer ends: by
 * deactivation, by an explicit stop, or by giving its handle a new timer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/behaviour_extensions.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/ref.h"

namespace {

namespace Ext = BehaviourExtensions;

// Adds nothing to Behaviour; it is just something for the timers to run on.
class Host : public engine::Behaviour {};

class Timers : public ::testing::Test {
 protected:
  // The frame is read when the timer fires, so each entry in fired is the frame of one firing.
  Ext::Action Record() {
    return [this] { fired.push_back(engine.FrameCount()); };
  }
  void Steps(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  engine::Engine engine;
  engine::SceneObject& object = engine.CreateObject("host");
  Host& host = object.AddComponent<Host>();
  std::vector<std::int64_t> fired;
};

using Frames = std::vector<std::int64_t>;

TEST_F(Timers, AOneShotTimerFiresOnceAfterItsDelay) {
  EXPECT_TRUE(Ext::StartBehaviourTimer(&host, 0.3f, Record()));
  Steps(6);
  // Three steps of 0.1 s make up the 0.3 s delay. The remaining three steps show that it doesn't
  // fire again.
  EXPECT_EQ(fired, (Frames{3}));
  EXPECT_EQ(host.RunningRoutineCount(), 0u);
}

TEST_F(Timers, ARepeatingTimerFiresEveryDelay) {
  Ext::StartBehaviourTimer(&host, 0.2f, true, Record());
  Steps(7);
  EXPECT_EQ(fired, (Frames{2, 4, 6}));
}

TEST_F(Timers, RealTimeTimersRunWhileTheGameIsPaused) {
  engine.SetTimeScale(0);
  // The flags are repeat, then real time. At time scale 0 the first timer gets no nearer to its
  // 0.2 s, while the second fires on every second frame.
  Ext::StartBehaviourTimer(&host, 0.2f, false, false, Record());
  Ext::StartBehaviourTimer(&host, 0.2f, true, true, Record());
  Steps(7);
  EXPECT_EQ(fired, (Frames{2, 4, 6})) << "only the real-time timer";
}

TEST_F(Timers, RealTimeTimersIgnoreTheFrameLengthCap) {
  Ext::StartBehaviourTimer(&host, 1.0f, false, true, Record());
  // Real time after two steps is 1.2 s, past the 1 s delay. If the frame length were capped, the
  // timer would need more frames.
  Steps(2, 0.6);
  EXPECT_EQ(fired, (Frames{2})) << "a 0.6 s frame counts 0.6 s of real time";
}

TEST_F(Timers, RepeatingWithoutADelayRunsOncePerFrame) {
  Ext::StartBehaviourTimer(&host, 0, true, false, Record());
  Ext::StartBehaviourTimer(&host, -1, true, true, Record());
  Steps(3);
  // Zero and negative delays behave alike: each of the two timers fires once per frame, which
  // gives the pairs.
  EXPECT_EQ(fired, (Frames{1, 1, 2, 2, 3, 3}));
}

TEST_F(Timers, DeactivationStopsTheTimer) {
  Ext::StartBehaviourTimer(&host, 0.2f, true, Record());
  Steps(2);
  object.SetActive(false);
  object.SetActive(true);
  Steps(4);
  EXPECT_EQ(fired, (Frames{2}));
}

TEST_F(Timers, NoBehaviourGivesNoTimer) {
  EXPECT_FALSE(Ext::StartBehaviourTimer(nullptr, 0.1f, Record()));
  Steps(2);
  EXPECT_TRUE(fired.empty());
}

TEST_F(Timers, StoppingEndsTheTimerAndClearsTheHandle) {
  auto timer = Ext::StartBehaviourTimer(&host, 0.2f, true, Record());
  Steps(2);
  // The handle is passed by reference and emptied, so a second stop with it finds nothing to do.
  Ext::StopBehaviourTimer(&host, timer);
  EXPECT_FALSE(timer);
  Steps(4);
  EXPECT_EQ(fired, (Frames{2}));
  EXPECT_NO_THROW(Ext::StopBehaviourTimer(&host, timer)) << "a cleared handle is ignored";
}

TEST_F(Timers, StoppingClearsTheHandleEvenWhenTheBehaviourIsGone) {
  auto timer = Ext::StartBehaviourTimer(&host, 0.2f, true, Record());
  engine::Ref<engine::Behaviour> gone(&host);
  engine.Destroy(object);
  Steps(1);
  ASSERT_FALSE(gone);
  // The reference is already empty here, yet the handle must still be cleared, or the caller would
  // go on believing that its timer runs.
  Ext::StopBehaviourTimer(gone, timer);
  EXPECT_FALSE(timer);
}

TEST_F(Timers, ATimerHandleGivenANewTimerStopsTheOldOne) {
  auto timer = Ext::StartBehaviourTimer(&host, 0.2f, true, Record());
  Steps(2);
  // Assigning ends the repeating timer, which had fired on frame 2 and would be due again on 4 and
  // 6. The new one starts after frame 2 and fires 0.3 s later, on frame 5.
  timer = Ext::StartBehaviourTimer(&host, 0.3f, Record());
  Steps(4);
  EXPECT_EQ(fired, (Frames{2, 5})) << "the repeating timer ended when its handle was reused";
  EXPECT_EQ(host.RunningRoutineCount(), 0u);
}

TEST_F(Timers, RectTransformOnlyForRectObjects) {
  EXPECT_EQ(Ext::RectTransform(host), nullptr);
  auto& ui = engine.CreateRectObject("ui").AddComponent<Host>();
  EXPECT_NE(Ext::RectTransform(ui), nullptr);
}

}  // namespace
