/*
 * Checks how collisions are found and delivered: balls are launched at walls, floors, other balls
 * and slanted targets, handlers subscribed to the bodies collect what arrives, and the tests
 * inspect it once the steps are done. Handlers capture locals by reference, so stepping has to end
 * within the test body. Points, normals and the objects named are checked as well as the count,
 * since one approach should give one enter event. Other tests cover handlers that throw or
 * deactivate their own object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

// One flight at a wall centred on z = 0. Mesh cases give a thickness of 0 so that the face
// computed from it falls on z = 0.
struct WallCase {
  std::string name;
  bool mesh;
  float thickness;  // of a box wall; a mesh wall has none
  float speed;
  float direction;  // +1: the ball flies towards +z, -1: towards -z
};

void PrintTo(const WallCase& c, std::ostream* os) {
  *os << c.name;
}

class BallAgainstWall : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(BallAgainstWall, CollidesOnceAndFirstContactLiesOnTheWallWithItsNormal) {
  const WallCase& c = GetParam();
  // The aim point x = 0.5, y = 0.25 lies on an edge between two mesh cells, as 8 cells over 4
  // units are 0.5 wide. Touching triangles on both sides must still count as one collision.
  auto& wall = c.mesh ? MeshWall("wall", {0, 0, 0}, 2, 8)
                      : StaticBox("wall", {0, 0, 0}, {4, 4, c.thickness});
  // Starts 3 units before the wall on the side it flies from. At speed 100 it covers 2 units per
  // step, 40 times the thin box's 0.05, so checking overlaps at the end of a step would miss the
  // wall.
  auto& ball = Ball("ball", {0.5f, 0.25f, -3 * c.direction}, 0.1f);
  ball.SetVelocity({0, 0, c.speed * c.direction});
  std::vector<physics::Collision> hits;
  ball.OnCollisionEnter().Subscribe([&](const physics::Collision& hit) { hits.push_back(hit); });

  Steps(100);

  ASSERT_EQ(hits.size(), 1u);
  const physics::Collision& hit = hits[0];
  EXPECT_EQ(hit.other_collider.Get(), wall.GetComponent<physics::Collider>());
  EXPECT_FALSE(hit.other_body);
  EXPECT_EQ(hit.Object(), &wall);
  ASSERT_FALSE(hit.contacts.empty());
  const physics::ContactPoint& first = hit.contacts[0];
  // The face on the ball's side: thickness 0.5 and direction +1 give -0.25; thickness 0.05 and
  // direction -1 give +0.025.
  const float face = -c.direction * c.thickness / 2;
  ExpectNear(first.point, {0.5f, 0.25f, face}, 0.02f);
  // The normal points against the flight, also for a mesh struck from behind, where it is opposite
  // to the way the triangles face.
  ExpectNear(first.normal, {0, 0, -c.direction}, 1e-3f);
  EXPECT_EQ(first.this_collider.Get(), ball.GetComponent<physics::Collider>());
  // Multiplying both sides by the direction turns "still on its own side of the wall" into one
  // comparison for both flights.
  EXPECT_LT(ball.GetTransform().Position().z * c.direction, face * c.direction);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, BallAgainstWall,
    ::testing::Values(WallCase{"Box", false, 0.5f, 10, 1}, WallCase{"ThinBox", false, 0.05f, 10, 1},
                      WallCase{"ThinBoxAt100", false, 0.05f, 100, 1},
                      WallCase{"ThinBoxAt100FromBehind", false, 0.05f, 100, -1},
                      WallCase{"MeshFront", true, 0, 10, 1},
                      WallCase{"MeshFrontAt100", true, 0, 100, 1},
                      WallCase{"MeshBackAt100", true, 0, 100, -1}),
    [](const auto& info) { return info.param.name; });

// Cells are 10 / 20 = 0.5 wide, so the roll crosses many inner edges, any of which could kick the
// ball upwards if taken for a real one. At most it travels 6 * 1.2 = 7.2 in x, from -4 to 3.2, and
// so stays on the floor.
TEST_F(PhysicsTest, BallRollingAcrossATessellatedFloorDoesNotBumpAtInnerEdges) {
  MeshFloor("floor", 0, 5, 20);
  auto& ball = Ball("ball", {-4, 0.25f, -1.3f}, 0.25f, true);
  // Leaves the contacts to the ordinary step-by-step detection, which is the case under test.
  ball.SetContinuousCollisionDetection(false);
  Steps(25);  // settle
  ball.SetVelocity({6, 0, 2.1f});
  float highest = 0, fastest_up = 0;
  // Height and upward speed are sampled after each step because a bump may be over by the last
  // one. The height limit is the resting 0.25 plus 0.01.
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    highest = std::max(highest, ball.GetTransform().Position().y);
    fastest_up = std::max(fastest_up, ball.Velocity().y);
  }
  EXPECT_GT(ball.GetTransform().Position().x, 0);
  EXPECT_LT(highest, 0.26f);
  EXPECT_LT(fastest_up, 0.05f);
}

// The ball falls 0.25 in about 12 steps and then rests, so the remaining steps would expose
// repeated events.
TEST_F(PhysicsTest, CollisionsArriveInTheCollisionEventsPhaseOfTheStepThatFoundThem) {
  StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  auto& ball = Ball("ball", {0, 0.5f, 0}, 0.25f, true);
  std::vector<bool> in_physics;
  ball.OnCollisionEnter().Subscribe(
      [&](const physics::Collision&) { in_physics.push_back(engine.InPhysicsStep()); });
  int first_count = 0;
  bool first_completed = false;
  // The third callback runs on completion: this stream ends by itself after its first collision.
  ball.FirstCollisionEnter().Subscribe([&](const physics::Collision&) { ++first_count; }, nullptr,
                                       [&] { first_completed = true; });
  Steps(100);
  // Compares the whole vector, so it checks both that one event came and that it came inside the
  // physics step.
  EXPECT_EQ(in_physics, std::vector<bool>{true});
  EXPECT_EQ(first_count, 1);
  EXPECT_TRUE(first_completed);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
}

// Mirrors pooled use: the object goes inactive in the middle of event delivery and is later
// activated, moved and launched again. The subscription is made once, so the second hit also
// proves that it outlives the deactivation.
TEST_F(PhysicsTest, BallDeactivatedInItsHandlerAndReusedCollidesAgain) {
  StaticBox("wall", {0, 0, 0}, {4, 4, 0.5f});
  auto& ball = Ball("ball", {0, 0, -3}, 0.1f);
  engine::Ref<physics::RigidBody> ref(&ball);
  int hits = 0;
  ball.OnCollisionEnter().Subscribe([&](const physics::Collision&) {
    ++hits;
    ref->SetVelocity(math::Vector3::kZero);
    ref->Owner().SetActive(false);
  });
  ball.SetVelocity({0, 0, 20});
  Steps(30);
  ASSERT_EQ(hits, 1);
  EXPECT_EQ(world.BodyCount(), 0u);

  // Activated first, then placed and given its speed. The new line of flight at (1, 1) still meets
  // the wall, which spans -2 to 2.
  ball.Owner().SetActive(true);
  ball.GetTransform().SetPosition({1, 1, -2});
  ball.SetVelocity({0, 0, 20});
  Steps(30);
  EXPECT_EQ(hits, 2);
}

// The balls have 2 - 0.5 = 1.5 between them and close 0.1 per step, so they meet after about 15
// steps. Each side sees the other as other_body, and the normal points towards the receiver: -1
// for a on the left, +1 for b on the right.
TEST_F(PhysicsTest, TwoBodiesBothHearOfTheirCollision) {
  auto& a = Ball("a", {-1, 0, 0}, 0.25f);
  auto& b = Ball("b", {1, 0, 0}, 0.25f);
  a.SetVelocity({5, 0, 0});
  std::vector<physics::Collision> a_hits, b_hits;
  a.OnCollisionEnter().Subscribe([&](const physics::Collision& c) { a_hits.push_back(c); });
  b.OnCollisionEnter().Subscribe([&](const physics::Collision& c) { b_hits.push_back(c); });
  Steps(30);
  ASSERT_EQ(a_hits.size(), 1u);
  ASSERT_EQ(b_hits.size(), 1u);
  EXPECT_EQ(a_hits[0].other_body.Get(), &b);
  EXPECT_EQ(b_hits[0].other_body.Get(), &a);
  EXPECT_NEAR(a_hits[0].contacts[0].normal.x, -1, 1e-3f);
  EXPECT_NEAR(b_hits[0].contacts[0].normal.x, 1, 1e-3f);
  EXPECT_GT(b.Velocity().x, 0);
}

// Both balls drop the same 0.05 and so land together, which puts a's exception and b's event in
// the same round of delivery. The exception must end up as one logged error without stopping the
// step.
TEST_F(PhysicsTest, HandlerThatThrowsIsLoggedAndOthersStillHear) {
  StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  auto& a = Ball("a", {-2, 0.3f, 0}, 0.25f, true);
  auto& b = Ball("b", {2, 0.3f, 0}, 0.25f, true);
  a.OnCollisionEnter().Subscribe(
      [](const physics::Collision&) { throw std::runtime_error("boom"); });
  int b_hits = 0;
  b.OnCollisionEnter().Subscribe([&](const physics::Collision&) { ++b_hits; });
  Steps(50);
  EXPECT_EQ(b_hits, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

}  // namespace

namespace {

struct GlancingCase {
  std::string name;
  bool sphere;  // the target: a static sphere, else a static box
  float speed;
};

void PrintTo(const GlancingCase& c, std::ostream* os) {
  *os << c.name;
}

class FastBallGlancingOff : public PhysicsTest,
                            public ::testing::WithParamInterface<GlancingCase> {};

// A small fast ball that meets a surface at a slant bounces off within the step that brings it
// there; the collision is reported all the same, at the surface.
TEST_P(FastBallGlancingOff, ReportsTheCollisionItBouncedOff) {
  const GlancingCase& c = GetParam();
  engine::SceneObject* target = nullptr;
  if (c.sphere) {
    target = &engine.CreateObject("target");
    // Set to the side of the flight path: the ball passes z = 4 at about x = 0.08, roughly 0.53
    // from the sphere's centre, less than the combined radii of 0.55 + 0.07 = 0.62, so it grazes
    // instead of hitting head-on.
    target->GetTransform().SetPosition({0.6f, 0, 4});
    target->AddComponent<physics::SphereCollider>().SetRadius(0.55f);
  } else {
    target = &StaticBox("target", {0.6f, 0, 4}, {1, 1, 1});
    // The turn presents a slanted face, so the ball is deflected sideways and not straight back.
    target->GetTransform().SetRotation(math::Quaternion::Euler(0, 35, 0));
  }
  auto& ball = Ball("ball", {0, 0.3f, 0}, 0.07f);
  // Normalised before scaling, so the speed is exactly the case's: 60 means 1.2 units per step,
  // more than the target's whole width.
  ball.SetVelocity(math::Vector3{0.02f, -0.05f, 1}.Normalized() * c.speed);
  std::vector<physics::Collision> hits;
  ball.OnCollisionEnter().Subscribe([&](const physics::Collision& hit) { hits.push_back(hit); });

  Steps(60);

  ASSERT_EQ(hits.size(), 1u) << "velocity now " << ball.Velocity().x << " " << ball.Velocity().z;
  EXPECT_EQ(hits[0].Object(), target);
  ASSERT_FALSE(hits[0].contacts.empty());
  const math::Vector3 point = hits[0].contacts[0].point;
  if (c.sphere) {
    // A contact on the sphere's surface lies one radius from its centre, wherever the ball struck.
    EXPECT_NEAR((point - math::Vector3{0.6f, 0, 4}).Magnitude(), 0.55f, 0.02f);
  }
  EXPECT_LT(math::Vector3::Dot(hits[0].contacts[0].normal, {0, 0, 1}), 0.0f)
      << "the normal points back at the ball";
}

INSTANTIATE_TEST_SUITE_P(Targets, FastBallGlancingOff,
                         ::testing::Values(GlancingCase{"SphereAt30", true, 30},
                                           GlancingCase{"SphereAt60", true, 60},
                                           GlancingCase{"TurnedBoxAt30", false, 30}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
