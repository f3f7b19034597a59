// nav/nav_mesh.h: a navigation mesh (Recast builds it, Detour queries it) made from walkable
// geometry: triangles in world space, collected from a level's colliders (walkable_geometry.h)
// or given directly. A LevelNavMesh (level_nav_mesh.h) owns one per level; agents plan their
// paths on it. Only the main thread uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "math/vector3.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace nav {

// How walkable space is found; distances are world units.
struct NavMeshSettings {
  float agent_radius = 0.5f;               // walkable space keeps this far from walls and edges
  float agent_height = 2.0f;               // free height needed above the ground
  float max_climb = 0.4f;                  // highest step walked up or down
  float max_slope = 45.0f;                 // steepest walkable ground, degrees
  float cell_size = 0.1f;                  // horizontal resolution of the build
  float cell_height = 0.1f;                // vertical resolution of the build
  std::uint32_t layer_mask = 0xFFFFFFFFu;  // layers of the colliders that count
  // Colliders of inactive objects count too: objects shown later (a room's furniture) still
  // shape the walkable space.
  bool include_inactive = true;
};

// Triangles in world space; a triangle's upper side is the one Cross(b - a, c - a) points to.
struct WalkableGeometry {
  std::vector<math::Vector3> vertices;
  std::vector<int> indices;  // three per triangle

  void AddTriangle(const math::Vector3& a, const math::Vector3& b, const math::Vector3& c);
  std::size_t TriangleCount() const { return indices.size() / 3; }
  bool Empty() const { return indices.empty(); }
};

// Raised when no navigation mesh can be made; the message says why.
class NavMeshBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path along the mesh: its corners from the start to the end point.
struct NavPath {
  std::vector<math::Vector3> corners;  // the start first, the end (or nearest reachable) last
  bool complete = false;               // false when it ends short of the wanted point
  float Length() const;
};

class NavMesh {
 public:
  // Builds from the geometry; throws NavMeshBuildError when the geometry has no walkable part.
  static std::unique_ptr<NavMesh> Build(const WalkableGeometry& geometry,
                                        const NavMeshSettings& settings = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& Settings() const { return settings_; }
  int PolygonCount() const;
  // Half size of the box searched around a point for the mesh (agents and queries use it).
  math::Vector3 SearchExtents() const;

  // The nearest point on the mesh within the search box around `point`.
  std::optional<math::Vector3> NearestPoint(const math::Vector3& point) const;
  // The path from the mesh point nearest `from` towards the one nearest `to`; none when either
  // end is off the mesh.
  std::optional<NavPath> FindPath(const math::Vector3& from, const math::Vector3& to) const;

  // For agents: the Detour objects.
  dtNavMesh& Detour() const { return *mesh_; }
  dtNavMeshQuery& Query() const { return *query_; }
  const dtQueryFilter& Filter() const { return *filter_; }

 private:
  NavMesh() = default;

  NavMeshSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace nav
