/*
 * Covers the layer rules from three sides: the matrix that says which pairs of layers collide, its
 * effect on moving bodies, and the separate mask a raycast takes. The matrix is shared static
 * state, so the tests rely on the fixture resetting it before and after each one. Two tests change
 * the rules while a ball rests on the floor and expect it to fall through.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "physics_fixture.h"

namespace {

// Ignoring a pair clears a bit on both sides: after (3, 5) and (3, 31), layer 3 lacks bits 5 and
// 31, and layers 5 and 31 each lack bit 3.
TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndMasksListCollidingLayers) {
  EXPECT_EQ(physics::Layers::CollisionMask(7), physics::kAllLayers);
  physics::Layers::IgnoreCollision(3, 5);
  physics::Layers::IgnoreCollision(3, 31);
  EXPECT_TRUE(physics::Layers::IsCollisionIgnored(5, 3));
  EXPECT_TRUE(physics::Layers::IsCollisionIgnored(31, 3));
  EXPECT_FALSE(physics::Layers::IsCollisionIgnored(3, 4));
  EXPECT_EQ(physics::Layers::CollisionMask(3), ~((1u << 5) | (1u << 31)));
  EXPECT_EQ(physics::Layers::CollisionMask(5), ~(1u << 3));
  EXPECT_EQ(physics::Layers::CollisionMask(31), ~(1u << 3));
  // Passing false allows the pair again, here with the layers swapped, and leaves the 3-31 entry
  // alone.
  physics::Layers::IgnoreCollision(5, 3, false);
  EXPECT_EQ(physics::Layers::CollisionMask(3), ~(1u << 31));
  // A layer can ignore itself, which clears its own bit.
  physics::Layers::IgnoreCollision(6, 6);
  EXPECT_EQ(physics::Layers::CollisionMask(6), ~(1u << 6));
  physics::Layers::ResetCollisions();
  EXPECT_EQ(physics::Layers::CollisionMask(3), physics::kAllLayers);
  // Valid layers are 0 to 31, one per bit of the mask; 32 and -1 fall just outside.
  EXPECT_THROW(physics::Layers::CollisionMask(32), std::out_of_range);
  EXPECT_THROW(physics::Layers::IgnoreCollision(-1, 2), std::out_of_range);
}

// Two balls fall on one floor and differ in layer alone. The ghost drops about 0.5 * 9.81 * 4 =
// 19.6 in two seconds, far below -5, while the other lands and rests at its radius.
TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOtherEvenWhenChangedWhileTouching) {
  auto& floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  floor.SetLayer(8);
  auto& ghost = Ball("ghost", {-2, 1, 0}, 0.25f, true);
  ghost.Owner().SetLayer(3);
  auto& solid = Ball("solid", {2, 1, 0}, 0.25f, true);
  solid.Owner().SetLayer(4);
  physics::Layers::IgnoreCollision(3, 8);
  int ghost_hits = 0, solid_hits = 0;
  ghost.OnCollisionEnter().Subscribe([&](const physics::Collision&) { ++ghost_hits; });
  solid.OnCollisionEnter().Subscribe([&](const physics::Collision&) { ++solid_hits; });

  Steps(100);  // long enough for the resting ball to fall asleep
  EXPECT_LT(ghost.GetTransform().Position().y, -5);
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.25f, 0.02f);
  EXPECT_EQ(ghost_hits, 0);
  EXPECT_EQ(solid_hits, 1);

  // The resting ball must be woken by this change, as a sleeping body would stay put. Half a
  // second of falling is about 1.2, enough to pass -0.5.
  physics::Layers::IgnoreCollision(4, 8);
  Steps(25);
  EXPECT_LT(solid.GetTransform().Position().y, -0.5f);
}

// Here the object changes layer and the matrix stays as it is; the ball starts on layer 0 with the
// floor, so it rests until it moves to 9.
TEST_F(PhysicsTest, ObjectMovedToAnIgnoredLayerStopsColliding) {
  StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  auto& ball = Ball("ball", {0, 0.25f, 0}, 0.25f, true);
  physics::Layers::IgnoreCollision(0, 9);
  Steps(10);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
  ball.Owner().SetLayer(9);
  Steps(25);
  EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
}

TEST_F(PhysicsTest, RaysHitOnlyLayersInTheirMask) {
  auto& near_box = StaticBox("near", {0, 0, 5}, {2, 2, 2});
  near_box.SetLayer(2);
  auto& far_box = StaticBox("far", {0, 0, 10}, {2, 2, 2});
  far_box.SetLayer(6);
  physics::Layers::IgnoreCollision(2, 2);  // the matrix does not filter rays
  auto hit = [&](std::uint32_t mask) {
    auto h = world.Raycast({0, 0, 0}, math::Vector3::kForward, physics::kInfinity, mask);
    return h ? h->collider->Owner().Name() : std::string("nothing");
  };
  EXPECT_EQ(hit(physics::kAllLayers), "near");
  EXPECT_EQ(hit(1u << 6), "far");
  EXPECT_EQ(hit(~(1u << 2)), "far");
  EXPECT_EQ(hit(1u << 2), "near");
  EXPECT_EQ(hit(1u << 0), "nothing");
  // Layer 2 ignores itself, so its collision mask lacks bit 2. Passed explicitly as a ray mask, it
  // does filter out the near box.
  EXPECT_EQ(hit(physics::Layers::CollisionMask(2)), "far");
}

}  // namespace
