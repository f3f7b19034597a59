// nav/walkable_geometry.h: collects the geometry a navigation mesh is built from: the
// colliders under a level root. Box and mesh colliders count with their exact triangles;
// spheres and capsules count as the boxes around them. Left out: character controllers,
// colliders of dynamic rigid bodies (they move), disabled colliders and colliders of layers
// outside the settings' mask. Called by LevelNavMesh; tests call it directly.
#pragma once

#include "engine/scene_object.h"
#include "nav/nav_mesh.h"

namespace nav {

WalkableGeometry CollectWalkableGeometry(const engine::SceneObject& root,
                                         const NavMeshSettings& settings = {});

}  // namespace nav
