/*
 * Exercises rigid bodies and their colliders against a live engine and physics world. A typical
 * test builds objects through the fixture's helpers, sets a velocity, a transform or a setting,
 * advances time with Steps, and reads the result back from the transform, the body or a raycast.
 * Queries made with no step in between check that a change reaches the world at once. Expected
 * numbers rest on the fixture's fixed step of 0.02 s, so 50 steps are one second. Refused settings
 * show up either as exceptions or in the fixture's list of logged errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "physics_fixture.h"

namespace {

// Height and turn are read from the transform, not the body, which proves that the pose is written
// back. Free fall over one second is 0.5 * 9.81 = 4.905; stepping with the velocity updated first
// gives 9.81 * 0.0004 * 1275 = 5.003, and the 0.15 tolerance covers that difference. The spin is
// in radians: 2 rad is about 115 degrees, well past the 30 asked for, while 2 degrees would fail.
TEST_F(PhysicsTest, DynamicBodyWritesItsPoseToItsTransformEveryStep) {
  auto& ball = Ball("ball", {0, 10, 0}, 0.5f, true);
  ball.SetAngularVelocity({0, 2, 0});
  Steps(50);  // one second
  const math::Vector3 p = ball.GetTransform().Position();
  EXPECT_NEAR(p.y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(ball.Velocity().y, -9.81f, 0.01f);
  EXPECT_GT(math::Quaternion::Angle(math::Quaternion::Identity(), ball.GetTransform().Rotation()),
            30.0f);
}

// The velocity is in world space even though the parent is turned by 90 degrees. Read in the
// parent's space it would carry the ball along z and x would stay at 5.
TEST_F(PhysicsTest, DynamicBodyUnderAMovedParentFollowsItsWorldPose) {
  auto& parent = engine.CreateObject("parent");
  parent.GetTransform().SetPosition({5, 0, 0});
  parent.GetTransform().SetRotation(math::Quaternion::Euler(0, 90, 0));
  auto& ball = Ball("ball", {0, 0, 0}, 0.5f);
  // Passing false keeps the local position (0, 0, 0), so the ball jumps to the parent's place at x
  // = 5; one second at speed 1 then brings it to 6.
  ball.Owner().SetParent(&parent, false);
  ball.SetVelocity({1, 0, 0});
  Steps(50);
  ExpectNear(ball.GetTransform().Position(), {6, 0, 0}, 1e-3f);
}

// The first step leaves the ball at z = 0.1, and the new position overrides that with z = 0. One
// more step at speed 5 adds 5 * 0.02 = 0.1, so the expected z shows both that the teleport was
// taken over and that the velocity survived it.
TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  auto& ball = Ball("ball", {0, 0, 0}, 0.5f);
  ball.SetVelocity({0, 0, 5});
  Steps(1);
  ball.GetTransform().SetPosition({20, 3, 0});
  Steps(1);
  ExpectNear(ball.GetTransform().Position(), {20, 3, 0.1f}, 1e-4f);
  ExpectNear(ball.Velocity(), {0, 0, 5}, 1e-4f);
}

// The pusher moves 0.05 per step, which is 0.05 / 0.02 = 2.5 units per second. Its right face lies
// 0.5 ahead of its centre and meets the ball's left side at x = -0.25 around step 25, leaving some
// 15 steps of pushing.
TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  auto& pusher = StaticBox("pusher", {-2, 0, 0}, {1, 1, 1});
  auto& kinematic = pusher.AddComponent<physics::RigidBody>();
  kinematic.SetIsKinematic(true);
  auto& ball = Ball("ball", {0, 0, 0}, 0.25f);
  for (int i = 1; i <= 40; ++i) {
    pusher.GetTransform().SetPosition({-2 + 0.05f * i, 0, 0});
    Steps(1);
    // Compared exactly, with the same expression that set it: a step must not write a pose back to
    // a kinematic body's transform, not even a rounded one.
    EXPECT_EQ(pusher.GetTransform().Position().x, -2 + 0.05f * i);
  }
  EXPECT_GT(ball.Velocity().x, 1.0f);
  EXPECT_GT(ball.GetTransform().Position().x, 0.25f);
  // An impulse of 100 would swamp the 2.5 checked next, so the unchanged velocity shows that
  // forces do not act on a kinematic body.
  kinematic.AddForce({100, 0, 0}, physics::ForceKind::Impulse);
  EXPECT_NEAR(kinematic.Velocity().x, 2.5f, 1e-3f);  // measured from its last move
}

// One way of applying a push of 10 along z to a body of mass 2. With steps at 0 the speed is read
// straight after AddForce, so the mode has to act without waiting for a step.
struct ForceCase {
  std::string name;
  physics::ForceKind mode;
  int steps;
  float expected_speed;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes, so it has to stay in the namespace of the type.
void PrintTo(const ForceCase& c, std::ostream* os) {
  *os << c.name;
}

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByMassAndTime) {
  const ForceCase& c = GetParam();
  auto& ball = Ball("ball", {0, 0, 0}, 0.5f);
  // A mass other than 1 separates the modes that divide by it from those that do not: an impulse
  // of 10 gives 10 / 2 = 5, a velocity change gives the full 10.
  ball.SetMass(2);
  ball.AddForce({0, 0, 10}, c.mode);
  Steps(c.steps);
  EXPECT_NEAR(ball.Velocity().z, c.expected_speed, 1e-5f);
}

// Force and acceleration act for one step: 10 / 2 * 0.02 = 0.1 and 10 * 0.02 = 0.2. The last case
// runs five steps and still expects 0.1, because the force is used up by the first. Names become
// part of the test name, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(
        ForceCase{"ImpulseAtOnce", physics::ForceKind::Impulse, 0, 5},
        ForceCase{"VelocityChangeAtOnce", physics::ForceKind::VelocityChange, 0, 10},
        ForceCase{"ForceOverOneStep", physics::ForceKind::Force, 1, 10 / 2.0f * 0.02f},
        ForceCase{"AccelerationOverOneStep", physics::ForceKind::Acceleration, 1, 10 * 0.02f},
        ForceCase{"ForceIsNotRepeated", physics::ForceKind::Force, 5, 10 / 2.0f * 0.02f}),
    [](const auto& info) { return info.param.name; });

// The body sits on the parent and the boxes on two children, yet hits name the child's collider
// together with the parent's body.
TEST_F(PhysicsTest, CollidersBelowABodyMakeUpItsShapeAndAreReportedByName) {
  auto& car = engine.CreateObject("car");
  auto& body = car.AddComponent<physics::RigidBody>();
  body.SetUseGravity(false);
  auto& front = engine.CreateObject("front", &car);
  front.GetTransform().SetLocalPosition({0, 0, 1});
  auto& front_box = front.AddComponent<physics::BoxCollider>();
  auto& back = engine.CreateObject("back", &car);
  back.GetTransform().SetLocalPosition({0, 0, -1});
  auto& back_box = back.AddComponent<physics::BoxCollider>();
  EXPECT_EQ(body.Colliders().size(), 2u);
  EXPECT_EQ(front_box.AttachedRigidBody(), &body);

  // Falls on the back box at z = -1 before any step has run, so the compound shape must already be
  // in place.
  auto hit = world.Raycast({0, 5, -1}, math::Vector3::kDown);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &back_box);
  EXPECT_EQ(hit->rigid_body.Get(), &body);

  StaticBox("wall", {0, 0, 4}, {4, 4, 0.5f});
  std::vector<physics::Collision> hits;
  body.OnCollisionEnter().Subscribe([&](const physics::Collision& c) { hits.push_back(c); });
  body.SetVelocity({0, 0, 5});
  Steps(50);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].contacts[0].this_collider.Get(), &front_box);
  // The wall's near face is at 4 - 0.25 = 3.75. The front box reaches 1 + 0.5 ahead of the car, so
  // the car can get to about 2.25.
  EXPECT_LT(car.GetTransform().Position().z, 2.3f);
}

// Walks through three switches with different effects: a disabled body leaves its collider behind
// without a body, an inactive object takes its collider out of the world, and a disabled collider
// leaves the body with no shape.
TEST_F(PhysicsTest, ActivationDecidesWhatCollides) {
  auto& ball = Ball("ball", {0, 0, 0}, 0.5f);
  auto* sphere = ball.GetComponent<physics::SphereCollider>();
  // Casts afresh on each call, so every check sees the world as it is at that moment.
  auto ray = [&] { return world.Raycast({0, 5, 0}, math::Vector3::kDown); };
  ASSERT_TRUE(ray());
  EXPECT_EQ(ray()->rigid_body.Get(), &ball);

  ball.SetEnabled(false);  // the collider stays, as static geometry
  ASSERT_TRUE(ray());
  EXPECT_FALSE(ray()->rigid_body);
  EXPECT_EQ(sphere->AttachedRigidBody(), nullptr);

  ball.SetEnabled(true);
  EXPECT_EQ(ray()->rigid_body.Get(), &ball);

  ball.Owner().SetActive(false);
  EXPECT_FALSE(ray());
  EXPECT_EQ(world.ColliderCount(), 0u);
  ball.Owner().SetActive(true);
  EXPECT_TRUE(ray());

  sphere->SetEnabled(false);
  EXPECT_FALSE(ray());
  EXPECT_TRUE(ball.Colliders().empty());
}

// Whichever of the two components comes second has to find the first, so the body is once added
// after the collider and once before it.
TEST_F(PhysicsTest, ComponentOrderOnTheObjectDoesNotMatter) {
  auto& o = engine.CreateObject("ball");
  o.AddComponent<physics::SphereCollider>();
  auto& late_body = o.AddComponent<physics::RigidBody>();
  auto& p = engine.CreateObject("other");
  auto& early_body = p.AddComponent<physics::RigidBody>();
  p.AddComponent<physics::SphereCollider>();
  EXPECT_EQ(late_body.Colliders().size(), 1u);
  EXPECT_EQ(early_body.Colliders().size(), 1u);
}

// No step runs here, so each ray must see the edit before it. The top goes from 0.5 to 3 / 2 =
// 1.5, then to 1.5 * 2 = 3 with the scale, and to 3 + 1 * 2 = 5 once the centre moves, since the
// offset is scaled too. The last ray starts at 10 because 5 would be on the surface itself.
TEST_F(PhysicsTest, ChangingAShapeTakesEffectAtOnce) {
  auto& box = StaticBox("box", {0, 0, 0}, {1, 1, 1});
  EXPECT_NEAR(world.Raycast({0, 5, 0}, math::Vector3::kDown)->point.y, 0.5f, 1e-4f);
  box.GetComponent<physics::BoxCollider>()->SetSize({1, 3, 1});
  EXPECT_NEAR(world.Raycast({0, 5, 0}, math::Vector3::kDown)->point.y, 1.5f, 1e-4f);
  box.GetTransform().SetLocalScale({1, 2, 1});
  EXPECT_NEAR(world.Raycast({0, 5, 0}, math::Vector3::kDown)->point.y, 3.0f, 1e-4f);
  box.GetComponent<physics::BoxCollider>()->SetCenter({0, 1, 0});
  EXPECT_NEAR(world.Raycast({0, 10, 0}, math::Vector3::kDown)->point.y, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, WorldCreatedLaterTakesInWhatIsActiveAndWorldGoneFirstIsHarmless) {
  auto world_late = std::make_unique<physics::World>(engine);  // replaces the fixture's as current
  // Destroying the newer world must hand the role of current world back to the fixture's, not
  // leave it empty.
  world_late.reset();
  physics::World* fixture_world = physics::World::TryCurrent();
  EXPECT_EQ(fixture_world, &world);

  // A second engine whose components exist before it has a world. The inner scope then destroys
  // that world ahead of the engine, and the components must come out detached but usable.
  engine::Engine other;
  auto& box = other.CreateObject("box");
  box.AddComponent<physics::BoxCollider>();
  auto& body = box.AddComponent<physics::RigidBody>();
  {
    physics::World late(other);
    EXPECT_EQ(late.ColliderCount(), 1u);
    EXPECT_EQ(body.Colliders().size(), 1u);
    ASSERT_TRUE(late.Raycast({0, 5, 0}, math::Vector3::kDown));
  }
  EXPECT_TRUE(body.Colliders().empty());
  EXPECT_FALSE(box.GetComponent<physics::BoxCollider>()->InWorld());
  // With no world left, setting a velocity must be accepted and the step must leave the box where
  // it is.
  body.SetVelocity({1, 0, 0});
  other.Step(0.02);
  EXPECT_EQ(box.GetTransform().Position().x, 0.0f);
}

// Refusals come in two forms: a bad radius or mesh throws, while a bad mass is logged and ignored.
// The single logged error also shows that the throwing calls do not log.
TEST_F(PhysicsTest, BadSettingsAreRefusedAndTheOldOnesKept) {
  auto& ball = Ball("ball", {0, 0, 0}, 0.5f);
  auto* sphere = ball.GetComponent<physics::SphereCollider>();
  EXPECT_THROW(sphere->SetRadius(-1), std::invalid_argument);
  // NaN needs its own case because comparisons such as radius < 0 are false for it.
  EXPECT_THROW(sphere->SetRadius(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
  EXPECT_EQ(sphere->Radius(), 0.5f);
  ball.SetMass(0);
  EXPECT_EQ(ball.Mass(), 1.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("mass"), std::string::npos);

  auto& mesh_object = engine.CreateObject("mesh");
  auto& mesh = mesh_object.AddComponent<physics::MeshCollider>();
  mesh.SetMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  // First an index 2 with two vertices, then two indices, which make no whole triangle. Both must
  // leave the earlier one-triangle mesh in place.
  EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {0, 1, 0}}, {0, 1, 2}), std::invalid_argument);
  EXPECT_THROW(mesh.SetMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1}), std::invalid_argument);
  EXPECT_EQ(mesh.TriangleCount(), 1u);
}

// Adding a non-kinematic body takes the mesh collider out of the world, so the ray misses and one
// error is logged. Making the body kinematic brings the collider back, now attached to it.
TEST_F(PhysicsTest, MeshColliderMovesWithAKinematicBodyOnlyAndSaysSoOtherwise) {
  auto& o = MeshWall("plate", {0, 0, 0}, 1, 1);
  auto& body = o.AddComponent<physics::RigidBody>();
  EXPECT_FALSE(world.Raycast({0, 0, -5}, math::Vector3::kForward));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("kinematic"), std::string::npos);
  body.SetIsKinematic(true);
  auto hit = world.Raycast({0, 0, -5}, math::Vector3::kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigid_body.Get(), &body);
}

}  // namespace
