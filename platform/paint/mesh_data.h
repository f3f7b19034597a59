// paint/mesh_data.h: the geometry a paintable surface is baked from: positions, normals, UVs
// and triangle indices in the object's local space. Owned by platform/paint; filled by the
// mesh shapes, by asset loaders or from the renderer's meshes, and read by the texel-map baker.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector2.h"
#include "math/vector3.h"

namespace paint {

struct MeshData {
  std::vector<math::Vector3> positions;  // local space
  std::vector<math::Vector3> normals;    // one per position, or empty to use face normals
  std::vector<math::Vector2> uvs;        // one per position; (0, 0) is the lower-left texel
  std::vector<std::uint32_t> indices;    // three per triangle
};

// Largest UV coordinate magnitude a paintable mesh may use. Paint UVs lie in 0..1; tiled
// ones reach a few hundred at most, and anything beyond this is broken data.
inline constexpr float kMaxUvMagnitude = 4096.0f;

// Throws std::invalid_argument naming the first problem: UVs or normals whose count differs
// from the positions', an index count that is not a multiple of three, an index out of range,
// a position, normal or UV that is not finite, or a UV outside +-kMaxUvMagnitude.
void ValidateMesh(const MeshData& mesh);

}  // namespace paint
