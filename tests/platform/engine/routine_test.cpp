/*
 * Checks when coroutines started on a behaviour resume, and what ends them. Routines append to a
 * log after each wait, and the tests step the engine by fixed amounts and compare the entries with
 * the expected frames, phases or clocks. Later tests end routines by stopping them, deactivating
 * or destroying their owner, or overwriting their handle. One test uses the engine's own runner,
 * which needs no behaviour.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/routine.h"

namespace {

using Log = std::vector<std::string>;

class Host : public engine::Behaviour {};

// Appends "<label>@<frame>" after each wait.
engine::Routine Waits(Log& log, const engine::Engine& e) {
  log.push_back("start@" + std::to_string(e.FrameCount()));
  co_await engine::NextFrame();
  log.push_back("next@" + std::to_string(e.FrameCount()));
  co_await engine::Frames(2);
  log.push_back("frames2@" + std::to_string(e.FrameCount()));
  co_await engine::WaitSeconds(0.3);
  log.push_back("seconds@" + std::to_string(e.FrameCount()));
  co_await engine::WaitEndOfFrame();
  log.push_back("end@" + std::to_string(e.FrameCount()));
}

// The members depend on their order: the object is made by the engine, and the host is added to
// the object.
class Routines : public ::testing::Test {
 public:
  engine::Engine engine;
  engine::SceneObject& object = engine.CreateObject("host");
  Host& host = object.AddComponent<Host>();
  Log log;
};

TEST_F(Routines, EachWaitResumesOnItsFrame) {
  host.StartRoutine(Waits(log, engine));
  EXPECT_EQ(log, (Log{"start@0"})) << "runs at once to its first wait";
  for (int i = 0; i < 8; ++i) engine.Step(0.1);
  // With steps of 0.1 s, the wait of two frames begun in frame 1 ends in frame 3. The 0.3 s wait
  // begun there takes three more frames and ends in frame 6, whose end also completes the last
  // wait.
  EXPECT_EQ(log, (Log{"start@0", "next@1", "frames2@3", "seconds@6", "end@6"}));
  EXPECT_EQ(host.RunningRoutineCount(), 0u);
}

engine::Routine Phases(Log& log, engine::Engine& e) {
  // The routine runs to its first wait as soon as it starts, so this stream is already subscribed
  // when the first step begins.
  auto frame = e.EveryFrame().Subscribe([&](std::int64_t) { log.push_back("frame stream"); });
  co_await engine::WaitPhysicsStep();
  log.push_back("physics step");
  co_await engine::NextFrame();
  log.push_back("resumption");
  co_await engine::WaitEndOfFrame();
  log.push_back("end of frame");
  frame.Dispose();
}

TEST_F(Routines, PhysicsAndEndOfFrameWaitsResumeInTheirPhases) {
  host.StartRoutine(Phases(log, engine));
  engine.Step(0.02);
  engine.Step(0.02);
  // The first step gives the physics entry and then a stream entry. The second gives another
  // stream entry, the resumption and the end of the frame, so resumptions follow the frame stream.
  EXPECT_EQ(log,
            (Log{"physics step", "frame stream", "frame stream", "resumption", "end of frame"}))
      << "a next-frame wait begun in the physics phase resumes in the following frame";
}

TEST_F(Routines, ScaledAndRealSecondsFollowTheirClocks) {
  auto timed = [](Log& log, bool real) -> engine::Routine {
    if (real) {
      co_await engine::WaitRealSeconds(0.2);
    } else {
      co_await engine::WaitSeconds(0.2);
    }
    log.push_back(real ? "real" : "scaled");
  };
  // At scale 0 the scaled clock stands still, so 0.5 s of frames completes just the real wait. The
  // scaled one still needs its full 0.2 s, which the two steps at scale 1 supply.
  engine.SetTimeScale(0);
  host.StartRoutine(timed(log, false));
  host.StartRoutine(timed(log, true));
  for (int i = 0; i < 5; ++i) engine.Step(0.1);
  EXPECT_EQ(log, (Log{"real"}));
  engine.SetTimeScale(1);
  for (int i = 0; i < 2; ++i) engine.Step(0.1);
  EXPECT_EQ(log, (Log{"real", "scaled"}));
}

TEST_F(Routines, WaitUntilAndNestedRoutines) {
  bool open = false;
  auto inner = [](Log& log, bool& open) -> engine::Routine {
    co_await engine::WaitUntil([&] { return open; });
    log.push_back("inner done");
  };
  // This lambda captures by reference and is kept in a named local, because the coroutine reads
  // its captures through the closure long after the call that started it.
  auto outer = [&](Log& log) -> engine::Routine {
    co_await inner(log, open);
    log.push_back("outer done");
  };
  host.StartRoutine(outer(log));
  engine.Step(0.1);
  EXPECT_TRUE(log.empty());
  open = true;
  // One step finishes both: when the inner routine ends, the outer one continues in the same frame
  // without waiting for another.
  engine.Step(0.1);
  EXPECT_EQ(log, (Log{"inner done", "outer done"}));
}

// The name is taken by value so that it lives in the coroutine itself, while the log is a
// reference and must outlast the routine. Nothing is logged before the first resumption.
engine::Routine Forever(Log& log, std::string name) {
  for (;;) {
    co_await engine::NextFrame();
    log.push_back(name);
  }
}

TEST_F(Routines, StopOneStopAllAndDeactivationEndThem) {
  auto a = host.StartRoutine(Forever(log, "a"));
  host.StartRoutine(Forever(log, "b"));
  engine.Step(0.1);
  host.StopRoutine(a);
  engine.Step(0.1);
  // The first frame logs a and b; after a is stopped, the second adds b alone.
  EXPECT_EQ(log, (Log{"a", "b", "b"}));
  host.StopAllRoutines();
  engine.Step(0.1);
  EXPECT_EQ(log.size(), 3u);

  host.StartRoutine(Forever(log, "c"));
  object.SetActive(false);
  object.SetActive(true);
  engine.Step(0.1);
  EXPECT_EQ(log.size(), 3u) << "deactivation ends routines; activation does not restart them";
  EXPECT_FALSE(host.StartRoutine(Forever(log, "d")) && !host.IsActiveAndEnabled());
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEndsAtThatPoint) {
  auto self_stopping = [](Log& log, engine::SceneObject& o) -> engine::Routine {
    co_await engine::NextFrame();
    log.push_back("before");
    o.SetActive(false);  // stops this very routine while it runs
    log.push_back("after, still running to the next wait");
    // The stop takes effect at this wait: the routine is not resumed from it, so the last entry is
    // not written.
    co_await engine::NextFrame();
    log.push_back("never");
  };
  host.StartRoutine(self_stopping(log, object));
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  EXPECT_EQ(log, (Log{"before", "after, still running to the next wait"}));
}

TEST_F(Routines, DestroyedBehaviourEndsItsRoutinesAndInactiveOneCannotStart) {
  host.StartRoutine(Forever(log, "x"));
  // The destroy is carried out at the end of the next frame, after that frame's resumptions, which
  // is why x appears once and not three times.
  engine.Destroy(object);
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  EXPECT_EQ(log, (Log{"x"})) << "the frame of the destroy still resumes it once";

  auto& other = engine.CreateObject("other");
  auto& idle = other.AddComponent<Host>();
  other.SetActive(false);
  // Starting on an inactive behaviour gives a handle that tests false.
  EXPECT_FALSE(idle.StartRoutine(Forever(log, "y")));
}

TEST_F(Routines, SharedRunnerServesCodeThatIsNoBehaviour) {
  engine.Routines().Start(Forever(log, "shared"));
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(log, (Log{"shared", "shared"}));
  engine.Routines().StopAll();
  engine.Step(0.1);
  EXPECT_EQ(log.size(), 2u);
}

// Letting a handle go out of scope leaves its routine running, whereas assigning over it stops the
// routine it held. A change to either rule would silently end routines whose handle is ignored or
// leave replaced ones running.
TEST_F(Routines, HandlesFollowTheHandleRule) {
  struct Case {
    std::string name;
    std::function<void(engine::RoutineHandle&, Routines&)> act;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"dropped: the routine runs on", [](engine::RoutineHandle&, Routines&) {}, {"a", "a"}},
      {"stopped", [](engine::RoutineHandle& h, Routines&) { h.Stop(); }, {}},
      {"overwritten by a new routine",
       [](engine::RoutineHandle& h, Routines& t) { h = t.host.StartRoutine(Forever(t.log, "b")); },
       {"b", "b"}},
      {"overwritten by an empty handle",
       [](engine::RoutineHandle& h, Routines&) { h = engine::RoutineHandle(); },
       {}},
  };
  for (const auto& c : cases) {
    host.StopAllRoutines();
    log.clear();
    {
      // The inner scope ends the handle before the engine is stepped, so the frames below show
      // what remains without it.
      auto handle = host.StartRoutine(Forever(log, "a"));
      c.act(handle, *this);
    }
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST_F(Routines, AHandleNeverStopsARoutineOfAnotherRunnerAndMayOutliveItsOwn) {
  auto& other = engine.CreateObject("other").AddComponent<Host>();
  auto mine = host.StartRoutine(Forever(log, "mine"));
  auto theirs = other.StartRoutine(Forever(log, "theirs"));
  other.StopRoutine(mine);
  EXPECT_TRUE(mine.IsRunning()) << "a handle of another runner changes nothing";
  engine.Destroy(other.Owner());
  engine.Step(0.1);
  EXPECT_FALSE(theirs.IsRunning());
  theirs.Stop();  // its runner is gone
  theirs = host.StartRoutine(Forever(log, "later"));
  engine.Step(0.1);
  // The first step resumes both routines before the deferred destroy ends theirs. The second
  // resumes mine and the routine newly put into the old handle.
  EXPECT_EQ(log, (Log{"mine", "theirs", "mine", "later"}));
}

}  // namespace
