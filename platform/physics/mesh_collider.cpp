/*
 * Checks and stores a triangle list, then turns it into a Bullet triangle mesh with a
 * bounding-volume tree. SetMesh announces new data through ShapeChanged, and BuildShape bakes the
 * scale into its own copy of the vertices, so the stored mesh stays in object space.
 */
#include "physics/mesh_collider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "physics/bullet_bridge.h"

namespace physics {

void MeshCollider::SetMesh(std::vector<math::Vector3> vertices,
                           std::vector<std::uint32_t> indices) {
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("physics: a mesh collider needs three indices per triangle, got " +
                                std::to_string(indices.size()));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size())
      throw std::invalid_argument("physics: mesh index " + std::to_string(i) + " is " +
                                  std::to_string(indices[i]) + ", but there are only " +
                                  std::to_string(vertices.size()) + " vertices");
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      throw std::invalid_argument("physics: mesh vertex " + std::to_string(i) + " is not finite");
  }
  // Assignment waits until every check has passed, so a throw leaves the previous triangles in
  // place.
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> MeshCollider::BuildShape(const math::Vector3& scale) const {
  // With no triangles there is no shape: a rigid body skips such a collider, and a static one
  // stays out of the Bullet world.
  if (indices_.empty()) return nullptr;
  auto out = std::make_unique<detail::MeshShape>();
  out->vertices.reserve(vertices_.size() * 3);
  for (const auto& v : vertices_) {
    const math::Vector3 s = math::Vector3::Scale(v, scale);
    out->vertices.insert(out->vertices.end(), {s.x, s.y, s.z});
  }
  out->indices.assign(indices_.begin(), indices_.end());
  // Bullet keeps these pointers without copying the data, so both vectors must be filled before
  // this and not resized afterwards. Strides are in bytes, 12 for three 4-byte values.
  out->arrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(indices_.size() / 3), out->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(vertices_.size()), out->vertices.data(),
      3 * static_cast<int>(sizeof(float)));
  auto mesh = std::make_unique<btBvhTriangleMeshShape>(out->arrays.get(), true);
  // Contacts at an edge shared by two triangles would otherwise take the edge's direction and
  // make balls bump; the edge data lets the contact callback restore the face normal.
  out->edge_info = std::make_unique<btTriangleInfoMap>();
  // The mesh also keeps a raw pointer to this map, which is why the returned shape owns it.
  btGenerateInternalEdgeInfo(mesh.get(), out->edge_info.get());
  out->shape = std::move(mesh);
  out->concave = true;
  return out;
}

}  // namespace physics
