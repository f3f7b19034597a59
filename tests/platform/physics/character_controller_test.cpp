/*
 * Moves a character controller through a small room and checks the touch flags that Move returns,
 * the position it ends at and whether it counts as grounded. Move acts at once, so most tests need
 * no simulation step; one steps the world to let a ball run into the character. The numbers follow
 * from the room: the floor's top is at y = 0 and the wall's face at z = 2.5.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

// The player and its controller are built by member initialisers from the base class's engine, so
// both exist when the constructor body places the player.
class Characters : public PhysicsTest {
 protected:
  Characters() {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    StaticBox("wall", {0, 1, 3}, {20, 2, 1});  // its face at z = 2.5
    player.GetTransform().SetPosition({0, 1, 0});
  }
  engine::SceneObject& player = engine.CreateObject("player");
  physics::CharacterController& controller = player.AddComponent<physics::CharacterController>();
};

TEST_F(Characters, MoveStopsAtAWallAndSlidesAlongIt) {
  // Stops at 2.5 less a radius of 0.5, so z = 2. Not grounded, though its feet are at floor
  // height, as the move had no downward part.
  EXPECT_EQ(controller.Move({0, 0, 5}), physics::kTouchedSide);
  EXPECT_NEAR(player.GetTransform().Position().z, 2.0f, 0.01f);
  EXPECT_FALSE(controller.IsGrounded());

  // Already against the wall, so the z part is lost and the x part is kept in full.
  EXPECT_EQ(controller.Move({2, 0, 2}), physics::kTouchedSide);
  const math::Vector3 p = player.GetTransform().Position();
  EXPECT_NEAR(p.x, 2.0f, 0.01f);
  EXPECT_NEAR(p.z, 2.0f, 0.01f);

  const float z = player.GetTransform().Position().z;
  EXPECT_EQ(controller.Move({0, 0, -1}), physics::kTouchedNothing);
  EXPECT_NEAR(player.GetTransform().Position().z, z - 1, 1e-5f);
}

// The feet start at the floor's height, so the drop of 3 is stopped almost at once while the
// sideways 0.5 still goes through.
TEST_F(Characters, MoveDownLandsOnTheGroundAndReportsIt) {
  EXPECT_EQ(controller.Move({0.5f, -3, 0}), physics::kTouchedGround);
  EXPECT_TRUE(controller.IsGrounded());
  const math::Vector3 p = player.GetTransform().Position();
  EXPECT_NEAR(p.y, 1.0f, 0.01f);
  EXPECT_NEAR(p.x, 0.5f, 0.01f);
}

TEST_F(Characters, OtherBodiesCollideWithItAndRaysHitIt) {
  auto hit = world.Raycast({0, 1, -5}, math::Vector3::kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &controller);
  EXPECT_NEAR(hit->distance, 4.5f, 0.01f);

  auto& ball = Ball("ball", {0, 1, -3}, 0.2f);
  // The ball touches at z = -0.5 - 0.2 = -0.7, which is 2.3 away at 0.2 per step, so 20 steps are
  // enough for the hit.
  ball.SetVelocity({0, 0, 10});
  int hits = 0;
  ball.OnCollisionEnter().Subscribe(
      [&](const physics::Collision& c) { hits += c.other_collider.Get() == &controller; });
  Steps(20);
  EXPECT_EQ(hits, 1);
  EXPECT_LT(ball.GetTransform().Position().z, -0.5f);
  // A tolerance of 0 means exact: being struck must not move the character at all.
  ExpectNear(player.GetTransform().Position(), {0, 1, 0}, 0);
}

TEST_F(Characters, IgnoredLayersAreWalkedThrough) {
  engine.Find("wall")->SetLayer(5);
  player.SetLayer(6);
  physics::Layers::IgnoreCollision(5, 6);
  // Ends at z = 5, beyond the wall's far face at 3.5, so the character really went through it.
  EXPECT_EQ(controller.Move({0, 0, 5}), physics::kTouchedNothing);
  EXPECT_NEAR(player.GetTransform().Position().z, 5.0f, 1e-4f);
}

}  // namespace
