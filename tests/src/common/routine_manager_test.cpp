/*
 * Checks that routines can be run without a component of one's own, through a runner object that
 * the current engine holds in its persistent scene. A test routine logs the frame number at each
 * resume, so the recorded list shows when it ran and when it ended. An Engine must exist before
 * Run or Initialize is called, and each new engine gets a separate runner.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/routine_extension.h"
#include "common/routine_manager.h"
#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace {

using Frames = std::vector<std::int64_t>;

// Keeps references to the list and the engine across suspensions, so both must outlive the
// routine.
engine::Routine EveryFrame(Frames& frames, const engine::Engine& e, int count) {
  for (int i = 0; i < count; ++i) {
    co_await engine::NextFrame();
    frames.push_back(e.FrameCount());
  }
}

TEST(RoutineExtension, RunsRoutinesThatOutliveTheScene) {
  engine::Engine e;
  Frames frames;
  const auto handle = RoutineExtension::Run(EveryFrame(frames, e, 3));
  EXPECT_TRUE(handle);
  e.Step(0.1);
  // The scene that was active when the routine started is unloaded after frame 1, yet frames 2 and
  // 3 must still arrive. The fourth step adds nothing because the count is 3.
  engine::Scene& next = e.CreateScene("next", 1);
  engine::Scene& first = e.ActiveScene();
  e.SetActiveScene(next);
  e.UnloadScene(first);
  e.Step(0.1);
  e.Step(0.1);
  e.Step(0.1);
  EXPECT_EQ(frames, (Frames{1, 2, 3}));
  auto* runner = e.Find(Tidewell::Utils::RoutineManager::kObjectName);
  ASSERT_NE(runner, nullptr);
  EXPECT_TRUE(runner->GetScene()->IsPersistent());
}

TEST(RoutineExtension, StopEndsARoutine) {
  engine::Engine e;
  Frames frames;
  const auto handle = RoutineExtension::Run(EveryFrame(frames, e, 5));
  e.Step(0.1);
  RoutineExtension::Stop(handle);
  e.Step(0.1);
  EXPECT_EQ(frames, (Frames{1}));
}

TEST(RoutineExtension, EachEngineGetsItsOwnRunner) {
  Frames frames;
  {
    engine::Engine first;
    // Asks for ten frames but gets one, since the engine goes away after a single step. The second
    // engine counts from 1 again, hence two equal entries.
    RoutineExtension::Run(EveryFrame(frames, first, 10));
    first.Step(0.1);
  }
  engine::Engine second;
  RoutineExtension::Run(EveryFrame(frames, second, 1));
  second.Step(0.1);
  EXPECT_EQ(frames, (Frames{1, 1}));
}

TEST(RoutineManager, InitializeMakesOneRunner) {
  engine::Engine e;
  Tidewell::Utils::RoutineManager::Initialize();
  Tidewell::Utils::RoutineManager::Initialize();
  EXPECT_EQ(e.FindObjectsOfType<Tidewell::Utils::RoutineManager>().size(), 1u);
  // The cast to the interface comes first so that both sides are the same pointer type and any
  // base offset is applied.
  EXPECT_EQ(&Tidewell::Utils::RoutineManager::Instance(),
            static_cast<Tidewell::Utils::IRoutineManager*>(
                e.FindObjectOfType<Tidewell::Utils::RoutineManager>()));
}

}  // namespace
