/*
 * Builds, replaces and drops a level's mesh, raising the generation with each change so that
 * agents can tell their polygon references are out of date.
 */
#include "nav/level_nav_mesh.h"

#include "logging/log.h"
#include "nav/walkable_geometry.h"

namespace nav {

bool LevelNavMesh::BuildNavMesh() {
  return BuildNavMesh(CollectWalkableGeometry(Owner(), settings_));
}

bool LevelNavMesh::BuildNavMesh(const WalkableGeometry& geometry) {
  try {
    // Built into a local first: a throw leaves mesh_ and generation_ untouched.
    auto mesh = NavMesh::Build(geometry, settings_);
    mesh_ = std::move(mesh);
    ++generation_;
    return true;
  } catch (const NavMeshBuildError& e) {
    logging::LogError(std::string(e.what()) + " (under '" + Owner().Name() + "')");
    return false;
  }
}

void LevelNavMesh::Clear() {
  mesh_.reset();
  ++generation_;
}

void LevelNavMesh::OnActivate() {
  if (build_on_activate_ && !mesh_) BuildNavMesh();
}

}  // namespace nav
