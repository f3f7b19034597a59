/*
 * Rejects broken geometry by throwing at the first fault. The checks go from array sizes to
 * indices to vertex values, so the later loops can index arrays whose lengths are already known to
 * agree. A mesh with no vertices and no indices passes.
 */
#include "paint/mesh_data.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace paint {

namespace {

bool Finite(math::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(math::Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void ValidateMesh(const MeshData& mesh) {
  const std::size_t count = mesh.positions.size();
  if (mesh.uvs.size() != count)
    throw std::invalid_argument("mesh: " + std::to_string(mesh.uvs.size()) + " UVs for " +
                                std::to_string(count) + " positions");
  if (!mesh.normals.empty() && mesh.normals.size() != count)
    throw std::invalid_argument("mesh: " + std::to_string(mesh.normals.size()) + " normals for " +
                                std::to_string(count) + " positions");
  if (mesh.indices.size() % 3 != 0)
    throw std::invalid_argument("mesh: " + std::to_string(mesh.indices.size()) +
                                " indices are not whole triangles");
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    // Indices count from zero, so with 4 positions the largest one accepted is 3.
    if (mesh.indices[i] >= count)
      throw std::invalid_argument("mesh: index " + std::to_string(mesh.indices[i]) + " at " +
                                  std::to_string(i) + " is out of range (" + std::to_string(count) +
                                  " positions)");
  }
  // Goes over the vertices rather than the indices, so a bad vertex is refused even if no triangle
  // uses it.
  for (std::size_t i = 0; i < count; ++i) {
    if (!Finite(mesh.positions[i]) || !Finite(mesh.uvs[i]) ||
        (!mesh.normals.empty() && !Finite(mesh.normals[i])))
      throw std::invalid_argument("mesh: vertex " + std::to_string(i) + " is not finite");
    // Comes after the finite test because a NaN compares false with the limit and would pass here.
    // A magnitude of exactly 4096 is accepted.
    if (std::fabs(mesh.uvs[i].x) > kMaxUvMagnitude || std::fabs(mesh.uvs[i].y) > kMaxUvMagnitude)
      throw std::invalid_argument("mesh: UV of vertex " + std::to_string(i) + " is outside +-" +
                                  std::to_string(static_cast<int>(kMaxUvMagnitude)) + " (" +
                                  std::to_string(mesh.uvs[i].x) + ", " +
                                  std::to_string(mesh.uvs[i].y) + ")");
  }
}

}  // namespace paint
