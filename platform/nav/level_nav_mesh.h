// nav/level_nav_mesh.h: the navigation mesh of a level: a behaviour on the level's root
// object that builds a NavMesh from the walkable geometry below it (walkable_geometry.h) when
// asked, or on its first activation when BuildOnActivate is set. Agents find the active
// ones themselves. The level code (or its template) asks for the build once the level's
// objects are in place.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "nav/nav_mesh.h"
#include "nav/walkable_geometry.h"

namespace nav {

class LevelNavMesh : public engine::Behaviour {
 public:
  const NavMeshSettings& Settings() const { return settings_; }
  void SetSettings(const NavMeshSettings& settings) { settings_ = settings; }
  bool BuildOnActivate() const { return build_on_activate_; }
  void SetBuildOnActivate(bool build) { build_on_activate_ = build; }  // default false

  // Builds the mesh from the geometry below this object now. On failure the error is logged,
  // the previous mesh (if any) is kept and the result is false.
  bool BuildNavMesh();
  // Builds the mesh from the given world-space geometry instead (for levels that choose which
  // objects count); the same failure handling.
  bool BuildNavMesh(const WalkableGeometry& geometry);
  void Clear();  // drops the mesh; agents on it lose their paths

  const NavMesh* GetNavMesh() const { return mesh_.get(); }  // null until built
  // Changes with every build and clear, so agents notice a new mesh.
  int Generation() const { return generation_; }

 protected:
  void OnActivate() override;

 private:
  NavMeshSettings settings_;
  bool build_on_activate_ = false;
  std::unique_ptr<NavMesh> mesh_;
  int generation_ = 0;
};

}  // namespace nav
