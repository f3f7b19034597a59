/*
 * Walks a nav agent over the fixture's level in steps of 1/60 s and checks its path, speed,
 * stopping and error handling. The usual trip goes from (-3, 0, -3) to (-3, 0, 3), whose straight
 * line is blocked by the wall, so the agent has to go round through the gap. Tests set the agent
 * up, give it a destination and then advance the engine. The mesh has to be built before a
 * destination is accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level_fixture.h"

namespace {

class Agents : public Level {
 protected:
  // The base constructor has already placed the floor and the wall, and the member initializers
  // have created the walker and its agent, so the agent exists before the mesh does. EXPECT is
  // used because gtest's ASSERT macros cannot be used in a constructor.
  Agents() {
    EXPECT_TRUE(level_mesh.BuildNavMesh());
    walker.GetTransform().SetPosition({-3, 0, -3});
    walker.GetTransform().SetRotation(start_rotation);
  }

  // Walks until stopped (or 20 s), checking each frame that the wall is never crossed.
  void WalkAndWatch() {
    for (int frame = 0; frame < 1200 && !agent.Stopped(); ++frame) {
      const math::Vector3 before = walker.GetTransform().Position();
      Frames(1);
      const math::Vector3 after = walker.GetTransform().Position();
      // A change of sign in z means this frame crossed the wall's line. The wall covers x from -5
      // to 2, so a crossing is right only beyond 2.
      if ((before.z < 0) != (after.z < 0)) {
        EXPECT_GT(after.x, 2.0f) << "crossed the wall at frame " << frame;
      }
      top_speed = std::max(top_speed, agent.Velocity().Magnitude());
      // Frames without movement are skipped, so the heading of the last real step survives the
      // stop, when the velocity falls to zero.
      if (agent.Velocity().SqrMagnitude() > 0) last_heading = agent.Velocity().Normalized();
    }
  }

  const math::Quaternion start_rotation = math::Quaternion::Euler(0, 30, 0);
  // Has to stay declared before agent, whose initializer adds the component to this object.
  engine::SceneObject& walker = engine.CreateObject("walker");
  nav::Agent& agent = walker.AddComponent<nav::Agent>();
  float top_speed = 0;
  math::Vector3 last_heading;
};

TEST_F(Agents, RemainingDistanceIsThePathLengthAsSoonAsTheDestinationIsSet) {
  const math::Vector3 goal{-3, 0, 3};
  EXPECT_EQ(agent.RemainingDistance(), 0);
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_TRUE(agent.PathComplete());
  EXPECT_FALSE(agent.Stopped());
  // Asks the mesh for the same path directly, as a reference that does not depend on the agent.
  const auto path = level_mesh.GetNavMesh()->FindPath({-3, 0, -3}, goal);
  ASSERT_TRUE(path);
  EXPECT_NEAR(agent.RemainingDistance(), path->Length(), 1e-3f);
  // The direct distance is 6. Going by the wall's end at (2, 0) takes at least 2·√(25 + 9) ≈ 11.7,
  // and keeping clear of the wall adds more.
  EXPECT_GT(agent.RemainingDistance(), 12);
  EXPECT_NEAR(agent.Destination().x, -3, 1e-3f);
  EXPECT_NEAR(agent.Destination().z, 3, 1e-3f);
}

struct WalkCase {
  std::string name;
  bool turn;
  float stopping_distance;
};

// gtest finds this by argument-dependent lookup and prints the case's name in messages instead of
// its raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class WalkAroundTheWall : public Agents, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkAroundTheWall, ReachesTheDestinationAndReportsStopped) {
  const WalkCase& c = GetParam();
  agent.SetUpdateRotation(c.turn);
  agent.SetStoppingDistance(c.stopping_distance);
  const math::Vector3 goal{-3, 0, 3};
  ASSERT_TRUE(agent.SetDestination(goal));
  WalkAndWatch();

  ASSERT_TRUE(agent.Stopped());
  EXPECT_LE(agent.RemainingDistance(), c.stopping_distance + 1e-3f);
  const math::Vector3 p = walker.GetTransform().Position();
  // Together with the next check this puts the stop on a ring round the goal: for 1.5 between 1.45
  // and 1.51. For a stopping distance of 0 the lower bound is negative and holds by itself.
  EXPECT_LE(std::hypot(p.x - goal.x, p.z - goal.z), c.stopping_distance + 0.01f);
  EXPECT_GE(std::hypot(p.x - goal.x, p.z - goal.z), c.stopping_distance - 0.05f);
  EXPECT_NEAR(p.y, 0, 0.15f);
  EXPECT_EQ(agent.Velocity(), math::Vector3::kZero);
  EXPECT_LE(top_speed, agent.Speed() + 1e-3f);
  // The walk must also reach full speed, or the upper limit above would pass for an agent that
  // crawls.
  EXPECT_GT(top_speed, agent.Speed() - 0.1f);

  if (c.turn) {
    const math::Vector3 forward = walker.GetTransform().Forward();
    // A dot product of 0.95 allows about 18° between the facing and the last direction walked.
    EXPECT_GT(math::Vector3::Dot(forward, last_heading), 0.95f);
  } else {
    EXPECT_EQ(walker.GetTransform().Rotation(), start_rotation);
  }

  // Half a second more, to catch drifting or a restart after the stop.
  Frames(30);
  EXPECT_EQ(walker.GetTransform().Position(), p);
  EXPECT_TRUE(agent.Stopped());
}

INSTANTIATE_TEST_SUITE_P(Nav, WalkAroundTheWall,
                         ::testing::Values(WalkCase{"Turning", true, 0},
                                           WalkCase{"NotTurning", false, 0},
                                           WalkCase{"StoppingShort", true, 1.5f},
                                           WalkCase{"StoppingShortNotTurning", false, 1.5f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Agents, SpeedBuildsUpWithTheAcceleration) {
  agent.SetAcceleration(2);
  ASSERT_TRUE(agent.SetDestination({-3, 0, 3}));
  Frames(30);
  // 2 units/s² for 30 frames, or 0.5 s, gives a speed of 1.
  EXPECT_NEAR(agent.Velocity().Magnitude(), 1.0f, 0.05f);
  Frames(90);
  // After 120 frames the acceleration alone would give 4, above the speed of 3.5, so the cap must
  // hold.
  EXPECT_NEAR(agent.Velocity().Magnitude(), agent.Speed(), 0.05f);
}

TEST_F(Agents, StoppedHoldsTheAgentUntilCleared) {
  ASSERT_TRUE(agent.SetDestination({-3, 0, 3}));
  Frames(30);
  agent.SetStopped(true);
  // Read after stopping and with no frame in between, so the comparison below can be exact.
  const math::Vector3 held = walker.GetTransform().Position();
  const float remaining = agent.RemainingDistance();
  Frames(30);
  EXPECT_EQ(walker.GetTransform().Position(), held);
  EXPECT_EQ(agent.RemainingDistance(), remaining);
  agent.SetStopped(false);
  Frames(30);
  EXPECT_LT(agent.RemainingDistance(), remaining - 0.5f);
}

TEST_F(Agents, DestinationWithinTheStoppingDistanceStopsAtOnce) {
  agent.SetStoppingDistance(1);
  ASSERT_TRUE(agent.SetDestination({-3, 0, -2.5f}));
  // Checked before a frame runs: the goal is 0.5 away, inside the stopping distance of 1, so
  // SetDestination itself has to settle this.
  EXPECT_TRUE(agent.Stopped());
  EXPECT_NEAR(agent.RemainingDistance(), 0.5f, 1e-3f);
  Frames(10);
  EXPECT_NEAR(walker.GetTransform().Position().z, -3, 1e-5f);
}

TEST_F(Agents, MovedObjectWalksOnFromWhereItWasPut) {
  ASSERT_TRUE(agent.SetDestination({-3, 0, 3}));
  Frames(20);
  walker.GetTransform().SetPosition({4, 0, 2});  // past the wall already
  Frames(1);
  // From (4, 2) to the goal is √(49 + 1) ≈ 7.1. The path from the old position would still be over
  // 10, so a value below 8 shows that the new position is used.
  EXPECT_LT(agent.RemainingDistance(), 8);
  WalkAndWatch();
  EXPECT_TRUE(agent.Stopped());
  EXPECT_NEAR(walker.GetTransform().Position().x, -3, 0.01f);

  // The point lies 1 above the floor; the warp puts the walker on the mesh and drops any path.
  ASSERT_TRUE(agent.Warp({0, 1, -4}));
  EXPECT_NEAR(walker.GetTransform().Position().y, 0, 0.15f);
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(Agents, WithoutAMeshNothingHappensAndOffMeshDestinationsAreRefused) {
  ASSERT_TRUE(agent.SetDestination({-3, 0, 3}));
  EXPECT_FALSE(agent.SetDestination({40, 0, 40}));
  // The refused destination leaves the earlier path and goal in place.
  EXPECT_TRUE(agent.HasPath());
  EXPECT_NEAR(agent.Destination().z, 3, 1e-3f);

  level_mesh.Clear();
  // The agent gets a frame to notice that its mesh is gone.
  Frames(1);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(agent.RemainingDistance(), 0);
  EXPECT_FALSE(agent.SetDestination({-3, 0, 3}));
  const math::Vector3 p = walker.GetTransform().Position();
  Frames(10);
  EXPECT_EQ(walker.GetTransform().Position(), p);

  // The same agent works again after a rebuild, without being created anew.
  ASSERT_TRUE(level_mesh.BuildNavMesh());
  EXPECT_TRUE(agent.SetDestination({-3, 0, 3}));
  EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(Agents, AgentUsesTheLevelMeshItStandsOn) {
  auto& far_level = engine.CreateObject("far level");
  far_level.GetTransform().SetPosition({100, 0, 0});
  auto& floor = engine.CreateObject("floor", &far_level);
  floor.GetTransform().SetLocalPosition({0, -0.1f, 0});
  floor.AddComponent<physics::BoxCollider>().SetSize({6, 0.2f, 6});
  // This mesh takes its geometry from below far_level, so it holds the second floor and nothing of
  // the first level.
  auto& far_mesh = far_level.AddComponent<nav::LevelNavMesh>();
  ASSERT_TRUE(far_mesh.BuildNavMesh());

  walker.GetTransform().SetPosition({99, 0, -2});
  ASSERT_TRUE(agent.SetDestination({101, 0, 2}));
  Frames(240);
  EXPECT_TRUE(agent.Stopped());
  EXPECT_NEAR(walker.GetTransform().Position().x, 101, 0.01f);
  EXPECT_FALSE(agent.SetDestination({-3, 0, 3}));  // on the other level's mesh
}

TEST_F(Agents, BadSettingsAreRefusedWithAnError) {
  agent.SetSpeed(-1);
  // NaN compares false with any number, so a plain test for values below zero would let it
  // through.
  agent.SetStoppingDistance(std::nanf(""));
  EXPECT_EQ(agent.Speed(), 3.5f);
  EXPECT_EQ(agent.StoppingDistance(), 0);
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
