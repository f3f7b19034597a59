/*
 * Tests awaiting a duration inside an engine routine. Each routine suspends on the awaiter and
 * logs the frame on which it resumes, so delays are checked as frame numbers. The engine is
 * stepped by hand in 0.1 second steps, and the time kind decides whether the time scale affects
 * the wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "common/time_span_extension.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/routine.h"

namespace {

using namespace std::chrono_literals;
using Quenby::Common::Extensions::TimeSpanExtension::GetAwaiter;

class Host : public engine::Behaviour {};

// The list and the engine are held by reference while suspended. Both belong to the fixture, which
// outlives the routine.
engine::Routine AwaitDuration(std::chrono::milliseconds d, rx::TimeKind kind,
                              std::vector<std::int64_t>& resumed, const engine::Engine& e) {
  co_await GetAwaiter(d, kind);
  resumed.push_back(e.FrameCount());
}

class AwaitingADuration : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Declared after the engine because its initializer uses it.
  Host& host = engine.CreateObject("host").AddComponent<Host>();
  std::vector<std::int64_t> resumed;
};

TEST_F(AwaitingADuration, ResumesOnTheFrameTheDurationHasPassed) {
  host.StartRoutine(AwaitDuration(300ms, rx::TimeKind::Scaled, resumed, engine));
  // Two steps give 0.2 of the 0.3 seconds, so nothing may resume until frame 3. The two spare
  // steps later show that it resumes only once.
  for (int i = 0; i < 2; ++i) engine.Step(0.1);
  EXPECT_TRUE(resumed.empty());
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  EXPECT_EQ(resumed, (std::vector<std::int64_t>{3}));
}

TEST_F(AwaitingADuration, ScaledTimeStandsStillWhileRealTimeRuns) {
  engine.SetTimeScale(0);
  host.StartRoutine(AwaitDuration(200ms, rx::TimeKind::Scaled, resumed, engine));
  host.StartRoutine(AwaitDuration(200ms, rx::TimeKind::Unscaled, resumed, engine));
  // Unscaled time reaches 0.2 seconds on frame 2, while scaled time gains 5 x 0 = 0. Frames 6 and
  // 7 then add 0.1 each, so the scaled wait ends on frame 7.
  for (int i = 0; i < 5; ++i) engine.Step(0.1);
  EXPECT_EQ(resumed, (std::vector<std::int64_t>{2})) << "only the real-time wait";
  engine.SetTimeScale(1);
  for (int i = 0; i < 2; ++i) engine.Step(0.1);
  EXPECT_EQ(resumed, (std::vector<std::int64_t>{2, 7}));
}

TEST_F(AwaitingADuration, AStoppedRoutineNeverResumes) {
  const auto handle =
      host.StartRoutine(AwaitDuration(100ms, rx::TimeKind::Scaled, resumed, engine));
  // Stopped before the first step, and then stepped well past the 0.1 second wait.
  host.StopRoutine(handle);
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  EXPECT_TRUE(resumed.empty());
}

}  // namespace
