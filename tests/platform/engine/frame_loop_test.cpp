/*
 * Drives engines by hand with chosen time steps and checks what a frame does: how many fixed
 * physics steps it runs, how its clocks advance, the order of its phases and what happens to
 * callbacks that throw. Small behaviours count or throw in their callbacks, and the tests read the
 * counts after stepping. Further tests cover lifetimes: hooks against their owners and engines,
 * and which engine counts as current and so serves as clock for streams and scheduler for tasks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "async/async.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "rx/rx.h"

namespace {

class Counter : public engine::Behaviour {
 public:
  int physics = 0, frames = 0;
  // Holds the delta time as seen inside the physics callback, where it is expected to be the fixed
  // step and not the frame's own duration.
  std::vector<double> physics_dt;

 protected:
  void OnPhysicsStep() override {
    ++physics;
    physics_dt.push_back(Owner().GetEngine().DeltaTime());
  }
  void OnFrame() override { ++frames; }
};

TEST(FrameLoop, FixedStepsFollowTheAccumulatorAndTimeScale) {
  struct Case {
    double dt;
    double scale;
    int frames;
    int expected_steps;
  };
  // Steps are scaled time divided by 0.02. Four frames of 0.05 give 0.2 s and 10 steps; ten of
  // 0.02 at half speed give 0.1 s and 5. A frame of 1 s is cut to 1/3 s, which holds 16 whole
  // steps.
  for (const Case& c : {Case{0.02, 1, 10, 10}, Case{0.05, 1, 4, 10}, Case{0.01, 1, 10, 5},
                        Case{0.02, 0.5, 10, 5}, Case{0.02, 0, 10, 0}, Case{1.0, 1, 1, 16}}) {
    engine::Engine e;
    auto& counter = e.CreateObject("c").AddComponent<Counter>();
    e.Step(0);  // the first frame starts the behaviour
    e.SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) e.Step(c.dt);
    EXPECT_EQ(counter.physics, c.expected_steps)
        << "dt " << c.dt << " scale " << c.scale << " (frames over 1/3 s count as 1/3 s)";
    for (double dt : counter.physics_dt) EXPECT_DOUBLE_EQ(dt, 0.02);
  }
}

TEST(FrameLoop, TimesAndFrameCount) {
  engine::Engine e;
  e.SetTimeScale(0.5);
  for (int i = 0; i < 10; ++i) e.Step(0.1);
  EXPECT_EQ(e.FrameCount(), 10);
  EXPECT_NEAR(e.UnscaledTime(), 1.0, 1e-9);
  EXPECT_NEAR(e.Time(), 0.5, 1e-9);
  EXPECT_NEAR(e.DeltaTime(), 0.05, 1e-9);
  EXPECT_NEAR(e.UnscaledDeltaTime(), 0.1, 1e-9);
  EXPECT_NEAR(e.SmoothDeltaTime(), 0.05, 1e-9);
  // At half speed this frame lasts 0.1 scaled seconds after a run of 0.05, so a smoothed value has
  // to land between the two.
  e.Step(0.2);
  EXPECT_GT(e.SmoothDeltaTime(), 0.05);
  EXPECT_LT(e.SmoothDeltaTime(), 0.1) << "smoothed, not the raw jump";
}

TEST(FrameLoop, EngineIsTheClockOfStreamsAndTasks) {
  engine::Engine e;
  int ticks = 0;
  bool resumed = false;
  auto sub = rx::Interval(0.25).Subscribe([&] { ++ticks; });
  // The flag is a parameter and not a capture: the lambda is a temporary, and a coroutine that
  // resumed later would read captures from a closure already destroyed.
  auto task = [](bool& flag) -> async::Task<> {
    co_await async::Delay(1.0);
    flag = true;
  }(resumed);
  // Nine steps reach 0.9 s: the interval has fired at 0.25, 0.5 and 0.75, while the one-second
  // delay needs the tenth step.
  for (int i = 0; i < 9; ++i) e.Step(0.1);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(resumed);
  e.Step(0.1);
  EXPECT_TRUE(resumed);
  sub.Dispose();
}

TEST(FrameLoop, PhaseHooksRunInOrderAndCanBeRemoved) {
  engine::Engine e;
  std::vector<std::string> log;
  rx::DisposableBag bag;
  using P = engine::Phase;
  // The hooks are registered in a scrambled order, so the expected log can come only from the
  // phase order.
  for (auto [phase, name] :
       std::vector<std::pair<P, std::string>>{{P::Render, "render"},
                                              {P::Input, "input"},
                                              {P::Layout, "layout"},
                                              {P::Animation, "animation"},
                                              {P::PhysicsSimulation, "physics"},
                                              {P::CollisionEvents, "collisions"}}) {
    // The name is copied into the callback because the loop variable is gone by the time the hook
    // runs.
    bag.Add(e.AddPhaseHook(phase, [&log, name = name] { log.push_back(name); }));
  }
  e.Step(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "physics", "collisions", "animation", "layout",
                                           "render"}));
  bag.Clear();
  e.Step(0.02);
  EXPECT_EQ(log.size(), 6u);
}

class Thrower : public engine::Behaviour {
 protected:
  void OnFrame() override { throw std::runtime_error("bad frame"); }
};

TEST(FrameLoop, ACallbackThatThrowsIsReportedAndTheFrameGoesOn) {
  engine::Engine e;
  std::vector<std::string> reported;
  // The hook is global and refers to the local vector, so it is removed below before the vector
  // goes out of scope.
  async::SetUnhandledErrorHook([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& ex) {
      reported.push_back(ex.what());
    }
  });
  // The throwing behaviour is created before the counter, and it is expected to be called again in
  // the second frame after throwing in the first.
  e.CreateObject("t").AddComponent<Thrower>();
  auto& counter = e.CreateObject("c").AddComponent<Counter>();
  e.Step(0.1);
  e.Step(0.1);
  async::SetUnhandledErrorHook(nullptr);
  EXPECT_EQ(reported, (std::vector<std::string>{"bad frame", "bad frame"}));
  EXPECT_EQ(counter.frames, 2);
}

TEST(FrameLoop, FixedStepsPerFrameAreCappedAndTheRestIsDropped) {
  struct Case {
    double fixed_step;
    int cap;
    double dt;
    int expected_steps;
  };
  // A step of 1e-6 would need about 100000 steps for 0.1 s, so the default cap decides. With 0.02
  // the frame holds 5 steps: a cap of 3 cuts them to 3, a cap of 0 still lets 1 run, and a cap of
  // 10 changes nothing.
  for (const Case& c : {Case{1e-6, engine::Engine::kDefaultMaximumFixedSteps, 0.1,
                             engine::Engine::kDefaultMaximumFixedSteps},
                        Case{0.02, 3, 0.1, 3}, Case{0.02, 0, 0.1, 1}, Case{0.02, 10, 0.1, 5}}) {
    engine::Engine e;
    auto& counter = e.CreateObject("c").AddComponent<Counter>();
    e.Step(0);
    e.SetFixedDeltaTime(c.fixed_step);
    e.SetMaximumFixedStepsPerFrame(c.cap);
    e.Step(c.dt);
    EXPECT_EQ(counter.physics, c.expected_steps) << "step " << c.fixed_step << " cap " << c.cap;
    // A step of zero adds no time, so a physics step here could come only from time left over by
    // the capped frame.
    e.Step(0);
    EXPECT_EQ(counter.physics, c.expected_steps) << "nothing carried over to the next frame";
  }
}

class Hooked : public engine::Behaviour {
 public:
  int runs = 0;
  rx::Disposable hook;

 protected:
  void OnCreate() override {
    // Passing the behaviour as owner ties the hook to it; the callback uses this, so it must not
    // run once the behaviour is destroyed.
    hook = Owner().GetEngine().AddPhaseHook(engine::Phase::Layout, *this, [this] { ++runs; });
  }
};

TEST(FrameLoop, AHookTiedToAnOwnerEndsWithIt) {
  engine::Engine e;
  auto& object = e.CreateObject("o");
  auto& hooked = object.AddComponent<Hooked>();
  e.Step(0.02);
  EXPECT_EQ(hooked.runs, 1);
  e.Destroy(object);  // its handle is never disposed
  e.Step(0.02);
  e.Step(0.02);  // under ASan a hook that outlived its owner is a use after free here
  SUCCEED();
}

TEST(FrameLoop, AHookHandleMayOutliveItsEngine) {
  rx::Disposable handle;
  rx::DisposableBag bag;
  {
    engine::Engine e;
    handle = e.AddPhaseHook(engine::Phase::Render, [] {});
    bag.Add(e.AddPhaseHook(engine::Phase::Input, [] {}));
  }
  handle.Dispose();  // the engine is gone: nothing to remove, nothing touched
  bag.Clear();
  EXPECT_TRUE(handle.IsDisposed());
}

// The engines end in creation order, the reverse of normal scoping, so restoring a remembered
// predecessor when b ends would bring back the dead a. The stream clock and task scheduler must
// follow the same choice.
TEST(CurrentEngine, IsTheNewestLiveOneWhicheverEndsFirst) {
  auto a = std::make_unique<engine::Engine>();
  auto b = std::make_unique<engine::Engine>();
  EXPECT_EQ(engine::Engine::TryCurrent(), b.get());
  a.reset();
  EXPECT_EQ(engine::Engine::TryCurrent(), b.get()) << "ending an older engine keeps the newest";
  EXPECT_EQ(rx::TryMainClock(), b.get());
  EXPECT_EQ(async::TryMainScheduler(), &b->Resumptions());
  b.reset();
  EXPECT_EQ(engine::Engine::TryCurrent(), nullptr) << "never the engine that ended first";
  EXPECT_EQ(rx::TryMainClock(), nullptr);
  EXPECT_EQ(async::TryMainScheduler(), nullptr);
}

}  // namespace
