/*
 * Pins down when the timed calls of BaseSceneObject run their action, and who receives its static
 * Trigger broadcast. The timed tests hand a recording action to a Probe component, step the engine
 * by hand and compare the recorded frame and phase with the expected ones. On an inactive object
 * or a disabled behaviour the same calls run the action at once and return an empty handle. The
 * broadcast tests create, deactivate and destroy probes before or during a Trigger call and then
 * read the marks each one collected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base_scene_object.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "frame/tidewell_log.h"
#include "logging/log.h"

namespace {

class Probe : public BaseSceneObject {
 public:
  using BaseSceneObject::OnPhysicsStep;  // the timed call, next to the override below
  std::vector<TriggerMark> marks;
  std::function<void(TriggerMark)> on_trigger;
  std::shared_ptr<int> config;  // filled in later, for WaitingForInitialize
  int physics_steps = 0;

 protected:
  void OnPhysicsStep() override { ++physics_steps; }
  void OnTrigger(TriggerMark mark) override {
    // The mark is stored before the hook runs, so it is counted even if the hook goes on to create
    // or destroy objects.
    marks.push_back(mark);
    if (on_trigger) on_trigger(mark);
  }
};

// When an action ran: the frame, and whether the frame's render phase had already run
// (true only for end-of-frame work).
struct Ran {
  std::int64_t frame;
  bool after_render;
  // Lets EXPECT_EQ compare whole vectors of Ran, so a missing, extra or misplaced run fails the
  // test.
  bool operator==(const Ran&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Ran& r) {
  return os << "frame " << r.frame << (r.after_render ? " after render" : " before render");
}

// Tells the phases of a frame apart with a hook on Render that notes the current frame number. An
// action that finds its own frame already noted ran after rendering; otherwise it ran before.
class TimedCalls : public ::testing::Test {
 protected:
  TimedCalls() {
    render_hook = engine.AddPhaseHook(engine::Phase::Render,
                                      [this] { rendered_frame = engine.FrameCount(); });
  }
  // Ends the hook while the fields its lambda writes to are still alive.
  ~TimedCalls() override { render_hook.Dispose(); }

  BaseSceneObject::Action Record() {
    // Evaluated when the action runs, not when it is scheduled. In frame 1 before Render,
    // rendered_frame is still -1, giving {1, false}; at the end of that frame it is 1, giving {1,
    // true}.
    return [this] { ran.push_back({engine.FrameCount(), rendered_frame == engine.FrameCount()}); };
  }
  void Steps(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }

  // Declaration order matters from here on: the object is created from the engine and the probe
  // from the object, so the engine must be initialised first and destroyed last.
  engine::Engine engine;
  engine::SceneObject& object = engine.CreateObject("probe");
  Probe& probe = object.AddComponent<Probe>();
  rx::Disposable render_hook;
  // Starts at -1 because the frame count is 0 before the first step. With 0 here, an action run at
  // once would wrongly count as after render.
  std::int64_t rendered_frame = -1;
  std::vector<Ran> ran;
};

// One row of the table: the call to make, and the complete list of runs it should produce.
struct TimedCase {
  const char* name;
  std::function<engine::RoutineHandle(Probe&, BaseSceneObject::Action)> start;
  std::vector<Ran> expected;
};

// Found by GoogleTest through argument lookup; prints the row's name instead of its raw bytes.
void PrintTo(const TimedCase& c, std::ostream* os) {
  *os << c.name;
}

class TimedCallTable : public TimedCalls, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedCallTable, RunsOnItsFrameAndPhase) {
  const auto handle = GetParam().start(probe, Record());
  EXPECT_TRUE(handle) << "a routine was started";
  // Six steps of 0.1 s go past the latest expected run, on frame 4, so a second run of the action
  // would show up as well.
  Steps(6);
  EXPECT_EQ(ran, GetParam().expected);
  EXPECT_EQ(probe.RunningRoutineCount(), 0u);
}

// All rows start between frames, at frame count 0. A zero delay still waits for frame 1 instead of
// running at once. OnNextFrame and OnEndOfFrame give the same result here; they differ when called
// from inside a frame, which the two tests after this table cover.
INSTANTIATE_TEST_SUITE_P(
    Calls, TimedCallTable,
    ::testing::Values(TimedCase{"Call",
                                [](Probe& p, auto a) { return p.Call(0.3f, std::move(a)); },
                                {{4, false}}},
                      TimedCase{"CallWithoutDelay",
                                [](Probe& p, auto a) { return p.Call(0, std::move(a)); },
                                {{1, false}}},
                      TimedCase{"OnNextFrame",
                                [](Probe& p, auto a) { return p.OnNextFrame(std::move(a)); },
                                {{1, true}}},
                      TimedCase{"OnEndOfFrame",
                                [](Probe& p, auto a) { return p.OnEndOfFrame(std::move(a)); },
                                {{1, true}}},
                      TimedCase{"OnPhysicsStep",
                                [](Probe& p, auto a) { return p.OnPhysicsStep(std::move(a)); },
                                {{1, false}}},
                      TimedCase{"WaitForFrames",
                                [](Probe& p, auto a) { return p.WaitForFrames(3, std::move(a)); },
                                {{3, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedCalls, OnNextFrameFromInsideAFrameWaitsForTheFollowingFrameEnd) {
  // The outer action runs during frame 1. The end of that same frame doesn't count as the next
  // one, so the inner action lands on the end of frame 2.
  probe.Call(0, [this] { probe.OnNextFrame(Record()); });
  Steps(3);
  EXPECT_EQ(ran, (std::vector<Ran>{{2, true}}));
}

TEST_F(TimedCalls, OnEndOfFrameFromInsideAFrameRunsAtThatFramesEnd) {
  // Same set-up as above, but here the end of frame 1 itself is the target.
  probe.Call(0, [this] { probe.OnEndOfFrame(Record()); });
  Steps(3);
  EXPECT_EQ(ran, (std::vector<Ran>{{1, true}}));
}

TEST_F(TimedCalls, WaitForZeroFramesRunsAtOnce) {
  // No step is made in this test, so frame 0 in the record proves that the action ran inside the
  // call.
  const auto handle = probe.WaitForFrames(0, Record());
  EXPECT_EQ(ran, (std::vector<Ran>{{0, false}}));
  EXPECT_EQ(probe.RunningRoutineCount(), 0u);
  (void)handle;
}

// The two calls would be due on frames 4 and 2. Deactivating after frame 1 cancels both, and
// reactivating doesn't bring them back: the steps run on to frame 6 with nothing recorded.
TEST_F(TimedCalls, DeactivationStopsPendingCalls) {
  probe.Call(0.3f, Record());
  probe.WaitForFrames(2, Record());
  Steps(1);
  object.SetActive(false);
  object.SetActive(true);
  Steps(5);
  EXPECT_TRUE(ran.empty());
}

TEST_F(TimedCalls, TheEnginesPhysicsCallbackStillReachesSubclasses) {
  // This is the overload with an action, which schedules one run. The engine calls the one without
  // arguments, counted in physics_steps, and both have to work side by side.
  probe.OnPhysicsStep(Record());
  engine.Step(0.1);  // the engine's callbacks begin after the first frame
  engine.Step(0.1);
  // All five come from the second step: 0.1 s / 0.02 s = 5. The first step adds none.
  EXPECT_EQ(probe.physics_steps, 5) << "five fixed steps of 0.02 s";
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(TimedCalls, MissingActionsAreTolerated) {
  probe.Call(0, nullptr);
  probe.OnNextFrame(nullptr);
  probe.OnEndOfFrame(nullptr);
  probe.OnPhysicsStep(nullptr);
  probe.WaitForFrames(1, nullptr);
  EXPECT_NO_THROW(Steps(3));
  // From here the calls take the path that runs the action at once, so a null action has to be
  // tolerated there as well as in the routines above.
  object.SetActive(false);
  EXPECT_NO_THROW(probe.Call(0, nullptr));
  EXPECT_NO_THROW(probe.WaitForFrames(1, nullptr));
}

// Like TimedCase but without expected runs, since each call must give the same result: one run at
// frame 0.
struct ImmediateCase {
  const char* name;
  std::function<engine::RoutineHandle(Probe&, BaseSceneObject::Action)> start;
};

void PrintTo(const ImmediateCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs each timed call in two states that can't host a routine: an inactive object, and a disabled
// behaviour on an active object.
class ImmediateWhenInactive : public TimedCalls,
                              public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(ImmediateWhenInactive, AnInactiveObjectRunsTheActionAtOnceWithoutAHandle) {
  object.SetActive(false);
  // The engine isn't stepped, so the action can only have run inside the call. The empty handle
  // tells the caller that there is no routine left to stop.
  const auto handle = GetParam().start(probe, Record());
  EXPECT_FALSE(handle);
  EXPECT_EQ(ran, (std::vector<Ran>{{0, false}}));
}

TEST_P(ImmediateWhenInactive, ADisabledBehaviourRunsTheActionAtOnceWithoutAHandle) {
  probe.SetEnabled(false);
  const auto handle = GetParam().start(probe, Record());
  EXPECT_FALSE(handle);
  EXPECT_EQ(ran, (std::vector<Ran>{{0, false}}));
}

// The delays of 5 s and 4 frames are there to be ignored: the action has to run at frame 0
// regardless.
INSTANTIATE_TEST_SUITE_P(
    Calls, ImmediateWhenInactive,
    ::testing::Values(
        ImmediateCase{"Call", [](Probe& p, auto a) { return p.Call(5, std::move(a)); }},
        ImmediateCase{"OnNextFrame", [](Probe& p, auto a) { return p.OnNextFrame(std::move(a)); }},
        ImmediateCase{"OnEndOfFrame",
                      [](Probe& p, auto a) { return p.OnEndOfFrame(std::move(a)); }},
        ImmediateCase{"OnPhysicsStep",
                      [](Probe& p, auto a) { return p.OnPhysicsStep(std::move(a)); }},
        ImmediateCase{"WaitForFrames",
                      [](Probe& p, auto a) { return p.WaitForFrames(4, std::move(a)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The call must watch the field itself and not a copy of it: config is null for frames 1 and 2, is
// assigned between frames, and the action runs on frame 3.
TEST_F(TimedCalls, WaitingForInitializeRunsOnceTheValueIsPresent) {
  probe.WaitingForInitialize(probe.config, Record());
  Steps(2);
  EXPECT_TRUE(ran.empty());
  probe.config = std::make_shared<int>(1);
  Steps(2);
  EXPECT_EQ(ran, (std::vector<Ran>{{3, false}}));
  EXPECT_EQ(probe.RunningRoutineCount(), 0u);
}

TEST_F(TimedCalls, WaitingForInitializeRunsAtOnceWhenAlreadyPresent) {
  probe.config = std::make_shared<int>(1);
  probe.WaitingForInitialize(probe.config, Record());
  EXPECT_EQ(ran, (std::vector<Ran>{{0, false}}));
}

TEST_F(TimedCalls, WaitingForInitializeLogsTheValueThroughTheFacade) {
  // The gate is static state and has to be opened for the facade to pass lines on. The reset
  // further down keeps the setting from leaking into other tests.
  Tidewell::Utils::TidewellLog::SetGateOpenForTests(true);
  std::vector<std::string> lines;
  auto subscription =
      logging::Subscribe([&](std::string_view text, std::string_view, logging::LogType type) {
        // Keeps the Info lines and drops other log types, so that unrelated warnings can't disturb
        // the comparison.
        if (type == logging::LogType::Info) lines.emplace_back(text);
      });
  engine::Ref<engine::SceneObject> missing;
  // An unset reference is logged as "Null", a set one with its name and type. The null action
  // shows that logging doesn't depend on having something to run.
  probe.WaitingForInitialize(missing, nullptr);
  engine::Ref<engine::SceneObject> present(&object);
  probe.WaitingForInitialize(present, nullptr);
  subscription.Dispose();
  Tidewell::Utils::TidewellLog::ResetForTests();
  EXPECT_EQ(lines, (std::vector<std::string>{"Null", "probe (SceneObject)"}));
}

// Collects lines of every type here, since not one is expected. The test doesn't close the gate
// itself: it relies on closed being the state it finds.
TEST_F(TimedCalls, TheFacadeGateClosedWaitingForInitializeLogsNothing) {
  std::vector<std::string> lines;
  auto subscription = logging::Subscribe(
      [&](std::string_view text, std::string_view, logging::LogType) { lines.emplace_back(text); });
  probe.WaitingForInitialize(probe.config, nullptr);
  subscription.Dispose();
  EXPECT_TRUE(lines.empty());
}

class Triggers : public ::testing::Test {
 protected:
  // Returns the probe on a new object. An inactive parent makes the new object inactive from the
  // start.
  Probe& Make(const char* name, engine::SceneObject* parent = nullptr) {
    return engine.CreateObject(name, parent).AddComponent<Probe>();
  }
  engine::Engine engine;
};

TEST_F(Triggers, EveryCreatedObjectGetsTheMark) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  // Trigger is static, so calling it through the class or through one instance reaches the same
  // receivers: b also gets the mark sent through a.
  BaseSceneObject::Trigger(TriggerMark::FullHp);
  a.Trigger(TriggerMark::EndBattle);
  EXPECT_EQ(a.marks, (std::vector<TriggerMark>{TriggerMark::FullHp, TriggerMark::EndBattle}));
  EXPECT_EQ(b.marks, a.marks);
}

// Three life stories, one broadcast. A probe below an inactive parent was never activated, so it
// isn't subscribed. One deactivated later stays subscribed. A destroyed one is gone.
TEST_F(Triggers, TheSubscriptionFollowsCreationAndDestructionNotActivation) {
  auto& inactive_parent = engine.CreateObject("parent");
  inactive_parent.SetActive(false);
  Probe& never_created = Make("never created", &inactive_parent);
  Probe& deactivated = Make("deactivated");
  deactivated.Owner().SetActive(false);
  Probe& destroyed = Make("destroyed");
  engine::Ref<Probe> destroyed_ref(&destroyed);
  engine.Destroy(destroyed.Owner());
  // Destroy takes effect with the frame, so a step is needed before the reference reads as empty.
  engine.Step(0.1);
  ASSERT_FALSE(destroyed_ref);
  BaseSceneObject::Trigger(TriggerMark::DashUse);
  EXPECT_TRUE(never_created.marks.empty());
  EXPECT_EQ(deactivated.marks, (std::vector<TriggerMark>{TriggerMark::DashUse}));
}

// The first probe frees the second one in the middle of the broadcast. The freed probe can't be
// asked for its marks, so the test checks that its reference is empty and that the walk still gets
// to the third.
TEST_F(Triggers, AnObjectDestroyedDuringTheBroadcastIsSkipped) {
  Probe& first = Make("first");
  Probe& second = Make("second");
  Probe& third = Make("third");
  engine::Ref<Probe> second_ref(&second);
  first.on_trigger = [&](TriggerMark) { engine.DestroyImmediate(second.Owner()); };
  BaseSceneObject::Trigger(TriggerMark::TinPickup);
  EXPECT_FALSE(second_ref);
  EXPECT_EQ(first.marks.size(), 1u);
  EXPECT_EQ(third.marks.size(), 1u);
}

TEST_F(Triggers, AnObjectCreatedDuringTheBroadcastWaitsForTheNextOne) {
  Probe& first = Make("first");
  Probe* late = nullptr;
  first.on_trigger = [&](TriggerMark) {
    // Creates one probe in the first broadcast and none in the second. The new probe misses the
    // mark being sent when it was made and gets the following one.
    if (!late) late = &Make("late");
  };
  BaseSceneObject::Trigger(TriggerMark::NoArmor);
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(late->marks.empty());
  BaseSceneObject::Trigger(TriggerMark::NoArmor);
  EXPECT_EQ(late->marks.size(), 1u);
}

TEST_F(Triggers, CachedTransformFollowsASwitchToARectTransform) {
  Probe& probe = Make("ui");
  EXPECT_EQ(&probe.ThisSceneObject(), &probe.Owner());
  EXPECT_EQ(&probe.ThisTransform(), &probe.Owner().GetTransform());
  EXPECT_EQ(probe.ThisRectTransform(), nullptr);
  // Switching gives the object a different kind of transform, so a pointer cached before the
  // switch would be stale. The checks after it require the accessors to follow.
  probe.Owner().UseRectTransform(true);
  EXPECT_EQ(&probe.ThisTransform(), &probe.Owner().GetTransform());
  EXPECT_NE(probe.ThisRectTransform(), nullptr);
}

}  // namespace
