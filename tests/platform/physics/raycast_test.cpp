/*
 * Tests raycasts in two settings: rays a camera sends through screen pixels, and rays given
 * directly in world space. The screen tests project a world point to a pixel, cast back through
 * that pixel and compare the object found with the one expected to be visible there. The others
 * pin down the contents of a hit, the treatment of lengths and odd directions, triangle numbering
 * on meshes, and what happens when no world exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/screen.h"
#include "math/matrix4x4.h"
#include "math/vector2.h"
#include "physics_fixture.h"
#include "render/camera.h"

namespace {

// The screen size is static and shared, so the destructor puts the old one back. previous_width
// and previous_height are read by member initialisers, which run before the constructor body calls
// SetSize; reading them in the body after that call would save 800 by 600.
class ScreenRays : public PhysicsTest {
 protected:
  ScreenRays() {
    engine::Screen::SetSize(800, 600);
    camera_object.GetTransform().SetPosition({1, 2, -4});
    camera_object.GetTransform().LookAt({0, 0.5f, 10});
    camera_object.SetTag("MainCamera");
    StaticBox("back", {0, 0, 30}, {30, 20, 1});
    StaticBox("left", {-3, 0, 10}, {1, 1, 1});
    StaticBox("centre", {0, 1, 12}, {2, 2, 2});
    StaticBox("right", {3, -1, 8}, {1, 2, 1});
    StaticBox("blocker", {0.5f, 1.2f, 8}, {0.5f, 0.5f, 0.5f});  // in front of part of "centre"
    Ball("ball", {-1.5f, -1, 6}, 0.4f);
  }
  ~ScreenRays() override { engine::Screen::SetSize(previous_width, previous_height); }

  // Where the renderer draws a world point, in pixels from the bottom-left corner.
  math::Vector3 Drawn(const math::Vector3& world) const {
    const math::Vector3 ndc =
        (camera.ProjectionMatrix() * camera.WorldToCameraMatrix()).MultiplyPoint(world);
    // Maps normalised device coordinates from -1..1 to pixels: with a width of 800, ndc.x = 0
    // lands on 400 and 1 on 800.
    return {(ndc.x + 1) * 0.5f * camera.PixelWidth(), (ndc.y + 1) * 0.5f * camera.PixelHeight(), 0};
  }

  // The name of what the camera's ray through the pixel hits; the hit is drawn at that pixel.
  std::string HitAt(math::Vector3 pixel) {
    // Rounds to whole pixels, as a mouse position would be, so the hit can lie slightly off the
    // point that was projected. Drawing the hit again must come within half a pixel.
    pixel = {std::round(pixel.x), std::round(pixel.y), 0};
    const render::Ray ray = camera.ScreenPointToRay(math::Vector2{pixel.x, pixel.y});
    auto hit = world.Raycast(ray.origin, ray.direction);
    if (!hit) return "nothing";
    const math::Vector3 drawn = Drawn(hit->point);
    EXPECT_NEAR(drawn.x, pixel.x, 0.5f);
    EXPECT_NEAR(drawn.y, pixel.y, 0.5f);
    return hit->collider->Owner().Name();
  }

  const int previous_width = engine::Screen::Width();
  const int previous_height = engine::Screen::Height();
  engine::SceneObject& camera_object = engine.CreateObject("camera");
  render::Camera& camera = camera_object.AddComponent<render::Camera>();
};

TEST_F(ScreenRays, RayThroughAScreenPointHitsTheObjectDrawnThere) {
  EXPECT_EQ(render::Camera::Main(), &camera);
  // Each target is a point on the object's near side: the left box has its centre at z = 10 and
  // depth 1, so 9.5; the ball's is 6 - 0.4 = 5.6.
  EXPECT_EQ(HitAt(Drawn({-3, 0, 9.5f})), "left");
  // Chosen left of the blocker, which covers x from 0.25 to 0.75 and is expected to win at the
  // next point.
  EXPECT_EQ(HitAt(Drawn({-0.6f, 1.5f, 11})), "centre");
  EXPECT_EQ(HitAt(Drawn({0.5f, 1.2f, 7.75f})), "blocker");
  EXPECT_EQ(HitAt(Drawn({3, -1, 7.5f})), "right");
  EXPECT_EQ(HitAt(Drawn({-1.5f, -1, 5.6f})), "ball");
  EXPECT_EQ(HitAt(Drawn({-8, 6, 29.5f})), "back");
  // The top left corner of the screen, where the view passes beyond the back wall's edge.
  EXPECT_EQ(HitAt({1, 599, 0}), "nothing");
}

TEST_F(PhysicsTest, RayReportsTheClosestHitWithItsPointNormalAndDistance) {
  auto& near_box = StaticBox("near", {0, 0, 5}, {2, 2, 2});
  StaticBox("far", {0, 0, 10}, {2, 2, 2});
  auto hit = world.Raycast({0.25f, 0.5f, 0}, math::Vector3::kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner().Name(), "near");
  // The near box's front face is at 5 - 1 = 4, so the distance from z = 0 is also 4.
  ExpectNear(hit->point, {0.25f, 0.5f, 4}, 1e-4f);
  ExpectNear(hit->normal, {0, 0, -1}, 1e-5f);
  EXPECT_NEAR(hit->distance, 4, 1e-4f);
  // A box has no triangles to name, hence -1.
  EXPECT_EQ(hit->triangle_index, -1);

  // Lengths just below and above 4 bracket the face. A zero direction or a negative length gives
  // no hit and raises no error.
  EXPECT_FALSE(world.Raycast({0.25f, 0.5f, 0}, math::Vector3::kForward, 3.9f));
  EXPECT_TRUE(world.Raycast({0.25f, 0.5f, 0}, math::Vector3::kForward, 4.1f));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, math::Vector3::kZero));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, math::Vector3::kForward, -1));

  near_box.GetTransform().SetPosition({0, 10, 5});  // seen without a step in between
  // The direction has length 3, yet the distance is 9 in world units, not 3: it does not scale
  // with the vector passed in.
  hit = world.Raycast({0.25f, 0.5f, 0}, math::Vector3::kForward * 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner().Name(), "far");
  EXPECT_NEAR(hit->distance, 9, 1e-4f);
  // The free function goes through the current world, which here is the fixture's.
  EXPECT_EQ(physics::Raycast({0.25f, 0.5f, 0}, math::Vector3::kForward)->distance, hit->distance);
}

// No length is given, so the ray is unlimited. The face is at 900 - 1 = 899, and the distance must
// stay within 0.01 there.
TEST_F(PhysicsTest, FarHitsOfAnEndlessRayKeepTheirPrecision) {
  StaticBox("far", {0, 0, 900}, {2, 2, 2});
  auto hit = world.Raycast({0.25f, 0.5f, 0}, math::Vector3::kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 899, 0.01f);
}

TEST_F(PhysicsTest, RayOnAMeshNamesTheTriangleItHitsFromEitherSide) {
  MeshWall("wall", {0, 0, 0}, 2, 2);
  struct Case {
    float x, y, from_z;
    int triangle;
  };
  // Cells are 2 wide and give two triangles each, the lower left one first. (-1.5, -1.5) is in the
  // lower left half of cell 0, triangle 0; (-0.5, -0.5) is in its other half, triangle 1. (1.5,
  // 1.5) is in cell 3, upper half, so 3 * 2 + 1 = 7; that ray comes from behind.
  for (const Case& c : {Case{-1.5f, -1.5f, -5, 0}, Case{-0.5f, -0.5f, -5, 1},
                        Case{0.5f, -1.5f, -5, 2}, Case{1.5f, 1.5f, 5, 7}}) {
    auto hit = world.Raycast({c.x, c.y, c.from_z}, {0, 0, -c.from_z});
    ASSERT_TRUE(hit) << c.x << "," << c.y;
    EXPECT_EQ(hit->triangle_index, c.triangle) << c.x << "," << c.y;
    // The normal turns towards the ray's origin, whichever side is struck.
    ExpectNear(hit->normal, {0, 0, c.from_z > 0 ? 1.0f : -1.0f}, 1e-5f);
  }
}

// Uses no fixture, so no world is alive. The free function answers with an empty result, whereas
// asking for the current world throws.
TEST(RaycastWithoutWorld, HitsNothing) {
  EXPECT_FALSE(physics::Raycast({0, 0, 0}, math::Vector3::kForward));
  EXPECT_THROW(physics::World::Current(), std::logic_error);
}

}  // namespace
