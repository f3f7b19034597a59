/*
 * Follows a level from its colliders to a usable mesh: CollectWalkableGeometry turns them into
 * triangles, NavMesh::Build makes the mesh, and NearestPoint and FindPath query it. LevelNavMesh
 * joins these steps for one root object. It reports a failed build by returning false and logging,
 * where NavMesh::Build throws. Tests that add boxes do so before building, because the mesh
 * reflects the geometry at build time.
 */
#include <gtest/gtest.h>

#include <string>

#include "level_fixture.h"

namespace {

TEST_F(Level, GeometryComesFromStaticAndKinematicCollidersBelowTheRoot) {
  auto& hidden = Box("hidden", {3, 0.5f, 3}, {1, 1, 1});
  hidden.SetActive(false);
  Box("disabled", {3, 0.5f, -3}, {1, 1, 1}).GetComponent<physics::BoxCollider>()->SetEnabled(false);
  // A body moved by physics is left out, while the kinematic one below still counts as level
  // geometry.
  Box("ball", {0, 3, 0}, {1, 1, 1}).AddComponent<physics::RigidBody>();
  Box("lift", {-3, 3, 0}, {1, 1, 1}).AddComponent<physics::RigidBody>().SetIsKinematic(true);
  Box("marker", {-3, 3, 3}, {1, 1, 1}).SetLayer(7);
  engine.CreateObject("player", &root).AddComponent<physics::CharacterController>();
  // The sphere adds 12 triangles, as many as a box, so the totals below can be counted in boxes.
  engine.CreateObject("pebble", &root).AddComponent<physics::SphereCollider>();
  // Moved out from under the root, so it must not be collected.
  Box("elsewhere", {0, 0, 0}, {1, 1, 1}).SetParent(nullptr);

  nav::NavMeshSettings settings;
  // All layers except 7, which removes the marker.
  settings.layer_mask = ~(1u << 7);
  // floor, wall, hidden, lift, pebble
  EXPECT_EQ(nav::CollectWalkableGeometry(root, settings).TriangleCount(), 5u * 12);
  // Drops the hidden box as well: 60 triangles become 48.
  settings.include_inactive = false;
  EXPECT_EQ(nav::CollectWalkableGeometry(root, settings).TriangleCount(), 4u * 12);
}

TEST_F(Level, BoxTrianglesFaceOutwardsEvenWhenMirrored) {
  auto& mirrored = engine.CreateObject("mirrored");
  // A negative scale on one axis reverses the winding of the triangles, so the collector has to
  // make up for it or the floor would face down.
  mirrored.GetTransform().SetLocalScale({-1, 1, 1});
  mirrored.GetTransform().SetRotation(math::Quaternion::Euler(0, 30, 0));
  mirrored.AddComponent<physics::BoxCollider>().SetSize({2, 1, 3});
  const nav::WalkableGeometry g = nav::CollectWalkableGeometry(mirrored);
  ASSERT_EQ(g.TriangleCount(), 12u);
  const math::Vector3 centre = mirrored.GetTransform().Position();
  int up = 0;
  for (std::size_t t = 0; t < g.TriangleCount(); ++t) {
    const math::Vector3 a = g.vertices[g.indices[t * 3]], b = g.vertices[g.indices[t * 3 + 1]],
                        c = g.vertices[g.indices[t * 3 + 2]];
    const math::Vector3 n = math::Vector3::Cross(b - a, c - a);
    // The vector from the box's centre to the triangle's centroid points outwards, so a positive
    // dot product means that the normal does too.
    EXPECT_GT(math::Vector3::Dot(n, (a + b + c) / 3 - centre), 0) << "triangle " << t;
    // Comparing with the normal's own length saves normalizing it. The box is turned about y
    // alone, so just the two triangles of its top count.
    up += n.y > 0.99f * n.Magnitude();
  }
  EXPECT_EQ(up, 2);
}

TEST_F(Level, MeshGoesAroundTheWallAndStaysClearOfIt) {
  ASSERT_TRUE(level_mesh.BuildNavMesh());
  const nav::NavMesh& mesh = *level_mesh.GetNavMesh();
  EXPECT_GT(mesh.PolygonCount(), 0);

  auto on_floor = mesh.NearestPoint({-3, 1, -3});
  ASSERT_TRUE(on_floor);
  EXPECT_NEAR(on_floor->y, 0, 0.15f);
  EXPECT_FALSE(mesh.NearestPoint({30, 0, 30}));

  auto path = mesh.FindPath({-3, 0, -3}, {-3, 0, 3});
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->complete);
  // Start, end and at least one bend; a straight path would have two corners.
  ASSERT_GE(path->corners.size(), 3u);
  EXPECT_GT(path->Length(), 12);
  for (const auto& corner : path->corners) {
    // The wall ends at x = 2 and reaches 0.15 to each side of z = 0. A corner inside that area
    // widened by 0.49 would pass too close to it.
    const bool beside_the_wall = corner.x < 2 + 0.49f && std::abs(corner.z) < 0.15f + 0.49f;
    EXPECT_FALSE(beside_the_wall) << corner.x << ", " << corner.z;
  }
}

TEST_F(Level, PathIntoAWalledOffCornerEndsAtTheClosestReachablePoint) {
  // These two walls meet near (2.5, 2) and run past the floor's edges at 5, closing off the corner
  // that holds (4, 4).
  Box("pen_x", {2.5f, 1, 3.5f}, {0.3f, 2, 3.3f});
  Box("pen_z", {3.75f, 1, 2}, {2.8f, 2, 0.3f});
  ASSERT_TRUE(level_mesh.BuildNavMesh());
  auto path = level_mesh.GetNavMesh()->FindPath({-3, 0, -3}, {4, 0, 4});
  ASSERT_TRUE(path);
  EXPECT_FALSE(path->complete);
  // The pen's outer sides lie at x = 2.35 and z = 1.85, so a path that stays outside ends at least
  // 1.65 from the goal.
  EXPECT_GT(math::Vector3::Distance(path->corners.back(), {4, 0, 4}), 1.0f);
}

TEST_F(Level, FailedBuildSaysWhyAndKeepsThePreviousMesh) {
  ASSERT_TRUE(level_mesh.BuildNavMesh());
  // Kept to show that a failed build changes neither the mesh pointer nor the generation.
  const int generation = level_mesh.Generation();
  const nav::NavMesh* before = level_mesh.GetNavMesh();

  nav::NavMeshSettings too_wide = level_mesh.Settings();
  too_wide.agent_radius = 6;  // wider than the floor
  level_mesh.SetSettings(too_wide);
  EXPECT_FALSE(level_mesh.BuildNavMesh());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no walkable surface"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'level'"), std::string::npos) << errors[0];
  EXPECT_EQ(level_mesh.GetNavMesh(), before);
  EXPECT_EQ(level_mesh.Generation(), generation);

  // Without any earlier mesh to fall back on, a failed build leaves the pointer null.
  auto& empty = engine.CreateObject("empty").AddComponent<nav::LevelNavMesh>();
  EXPECT_FALSE(empty.BuildNavMesh());
  EXPECT_EQ(empty.GetNavMesh(), nullptr);

  nav::NavMeshSettings bad;
  bad.cell_size = 0;
  EXPECT_THROW(nav::NavMesh::Build(nav::CollectWalkableGeometry(root), bad),
               nav::NavMeshBuildError);
  nav::WalkableGeometry broken;
  // One vertex, but the triangle refers to vertices 1 and 2 as well; the build must reject this
  // and not read past the end.
  broken.vertices = {{0, 0, 0}};
  broken.indices = {0, 1, 2};
  EXPECT_THROW(nav::NavMesh::Build(broken), nav::NavMeshBuildError);
}

TEST_F(Level, SurfaceCanBuildWhenFirstActivated) {
  auto& level2 = engine.CreateObject("level2");
  // Deactivated before the component is added, so the first activation comes after
  // SetBuildOnActivate and is what triggers the build.
  level2.SetActive(false);
  auto& floor = engine.CreateObject("floor", &level2);
  floor.AddComponent<physics::BoxCollider>().SetSize({4, 0.2f, 4});
  auto& second = level2.AddComponent<nav::LevelNavMesh>();
  second.SetBuildOnActivate(true);
  EXPECT_EQ(second.GetNavMesh(), nullptr);
  level2.SetActive(true);
  EXPECT_NE(second.GetNavMesh(), nullptr);
}

}  // namespace
