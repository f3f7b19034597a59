// paint/texture_size.h: choosing a paint texture's size from the surface it covers, so that
// paint is equally fine on every object: a splat a few centimetres wide on a metre-sized object
// spans enough texels to read as round. Owned by platform/paint; the paintable-mesh component
// fits its texture with it, and level code may size textures with it directly.
#pragma once

#include "math/vector3.h"
#include "paint/mesh_data.h"

namespace paint {

// Texels per metre of surface a paint texture aims at: a 5 cm splat spans about 13 texels.
inline constexpr float kTexelsPerMetre = 256.0f;
// The largest side a fitted texture gets (a 2048 x 1024 texture is 8 MB).
inline constexpr int kMaxFittedSide = 2048;

struct TextureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TextureSize&, const TextureSize&) = default;
};

// The texture size that gives `mesh`, scaled by `scale`, about `texels_per_metre` texels per
// metre of its surface along u and along v (their means over the surface), each side a power
// of two between 8 and max_side. A mesh without surface gets 8 x 8. Throws
// std::invalid_argument for an invalid mesh (see ValidateMesh).
TextureSize PaintTextureSizeFor(const MeshData& mesh, math::Vector3 scale,
                                float texels_per_metre = kTexelsPerMetre,
                                int max_side = kMaxFittedSide);

}  // namespace paint
