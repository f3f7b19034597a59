/*
 * Fires balls at boxes in a running engine and checks that a PaintDecal paints on contact. Box
 * builds a target, with paint components if asked, Ball builds a projectile that carries the
 * decal, and Steps advances the simulation so that collisions reach it. WaitingForHit tells
 * whether the decal is still armed; a hit on a paintable target ends that and reactivating the
 * object restores it.
 */
#include "paint/paint_decal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/transform.h"
#include "paint/mesh_shapes.h"
#include "paint/mesh_source.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"
#include "physics/physics.h"

namespace {

using math::Color32;
using math::Vector3;

class DecalOnCollision : public ::testing::Test {
 protected:
  engine::SceneObject& Box(const std::string& name, Vector3 position, bool paintable) {
    auto& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<physics::BoxCollider>().SetSize({1, 1, 1});
    // The collider and the painted mesh have the same size, so a contact point lies on the mesh's
    // surface.
    if (paintable) {
      o.AddComponent<paint::MeshHolder>(
          std::make_shared<paint::MeshData>(paint::MakeBox({1, 1, 1})));
      o.AddComponent<paint::PaintableTexture>(128, 128);
      o.AddComponent<paint::PaintableMesh>();
    }
    return o;
  }
  paint::PaintDecal& Ball(Vector3 position, Vector3 velocity) {
    auto& o = engine.CreateObject("Ball");
    o.GetTransform().SetPosition(position);
    o.AddComponent<physics::SphereCollider>().SetRadius(0.1f);
    auto& body = o.AddComponent<physics::RigidBody>();
    // Without gravity the ball flies straight, so the tests can work out where it lands.
    body.SetUseGravity(false);
    auto& decal = o.AddComponent<paint::PaintDecal>();
    decal.SetColor(math::Color::kRed);
    decal.SetScale(Vector3::kOne * 0.3f);
    body.SetVelocity(velocity);
    return decal;
  }
  void Steps(int count) {
    // Thirty steps are 0.6 s. At speed 20 the ball needs about 0.17 s to reach a wall face at z =
    // 1.5 from z = -2.
    for (int i = 0; i < count; ++i) engine.Step(0.02);
  }
  // The object must have a PaintableTexture. Faded rim texels are not counted.
  static int RedTexels(const engine::SceneObject& o) {
    int red = 0;
    for (Color32 c : o.GetComponent<paint::PaintableTexture>()->Texture().Pixels())
      red += c == Color32{255, 0, 0, 255};
    return red;
  }

  engine::Engine engine;
  physics::World world{engine};
};

TEST_F(DecalOnCollision, ABallPaintsThePaintableMeshItHitsAtTheContactFacingIt) {
  auto& wall = Box("Wall", {0, 1, 2}, true);
  auto& decal = Ball({0.2f, 1.1f, -2}, {0, 0, 20});
  EXPECT_TRUE(decal.WaitingForHit());
  Steps(30);
  EXPECT_FALSE(decal.WaitingForHit());
  const auto* mesh = wall.GetComponent<paint::PaintableMesh>();
  const auto& texture = wall.GetComponent<paint::PaintableTexture>()->Texture();
  int painted = 0;
  for (const auto& t : mesh->Map()->Texels()) {
    if (texture.Texel(t.x, t.y) == Color32{0, 0, 0, 0}) continue;
    ++painted;
    EXPECT_LT(t.normal.z, -0.99f) << "only the face towards the ball";
    // The contact at world (0.2, 1.1, 1.5), less the wall's position, is (0.2, 0.1, -0.5) in the
    // map's space.
    EXPECT_LE(Vector3::Distance(t.point, {0.2f, 0.1f, -0.5f}), 0.15f * 1.5f);
  }
  EXPECT_GT(painted, 50);
}

TEST_F(DecalOnCollision, AHitOnSomethingUnpaintableWaitsForAPaintableOneAndReactivationRearms) {
  auto& plain = Box("Plain", {0, 0, 2}, false);
  auto& wall = Box("Wall", {3, 0, 2}, true);
  auto& decal = Ball({0, 0, -2}, {0, 0, 20});
  Steps(30);
  EXPECT_TRUE(decal.WaitingForHit());
  EXPECT_EQ(RedTexels(wall), 0);

  engine.Destroy(plain);
  auto* body = decal.Owner().GetComponent<physics::RigidBody>();
  // The first collision changed the ball's motion, so both position and velocity are set again.
  decal.GetTransform().SetPosition({3, 0, -2});
  body->SetVelocity({0, 0, 20});
  Steps(30);
  EXPECT_FALSE(decal.WaitingForHit());
  const int first = RedTexels(wall);
  EXPECT_GT(first, 50);

  decal.Owner().SetActive(false);
  // The new spot is 0.36 from the first, more than the decal's width of 0.3, so the discs do not
  // overlap and the red count has to grow.
  decal.GetTransform().SetPosition({3.2f, 0.3f, -2});
  decal.Owner().SetActive(true);
  EXPECT_TRUE(decal.WaitingForHit());
  body->SetVelocity({0, 0, 20});
  Steps(30);
  EXPECT_GT(RedTexels(wall), first);
}

TEST_F(DecalOnCollision, ADisabledDecalPaintsNothing) {
  auto& wall = Box("Wall", {0, 0, 2}, true);
  auto& decal = Ball({0, 0, -2}, {0, 0, 20});
  decal.SetEnabled(false);
  Steps(30);
  EXPECT_EQ(RedTexels(wall), 0);
}

}  // namespace
