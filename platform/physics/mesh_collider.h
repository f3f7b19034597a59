// physics/mesh_collider.h: a collider made of triangles, for level geometry and paintable
// objects. A triangle's outward side is the one Cross(b - a, c - a) points to (clockwise seen
// from the front in our left-handed frame); contacts and ray hits work from both sides.
// Mesh colliders are static or move with a kinematic body; a dynamic body ignores them (with
// an error in the log). Contacts at the edges shared by two triangles keep the face normal,
// so balls roll and slide across a mesh without bumps.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/collider.h"

namespace physics {

class MeshCollider : public Collider {
 public:
  // Replaces the triangles: three indices per triangle into `vertices` (object space).
  // Throws std::invalid_argument (keeping the previous mesh) when the index count is not a
  // multiple of three, an index is out of range or a vertex is not finite.
  void SetMesh(std::vector<math::Vector3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<math::Vector3>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t TriangleCount() const { return indices_.size() / 3; }

 protected:
  std::unique_ptr<detail::ColliderShape> BuildShape(const math::Vector3& scale) const override;

 private:
  std::vector<math::Vector3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace physics
