// paint/decal_stamp.h: stamping a decal onto a paint texture through its texel map.
// Owned by platform/paint; the paintable-mesh component calls it for decals and tests and
// benchmarks call it directly.
//
// A decal is a box centred on the hit point that looks into the surface along -normal: its
// width and height (scale x and y) lie across the surface and its depth (scale z) along the
// normal. A texel is painted when its surface point lies inside the box and its surface faces
// the way the hit surface faces (within about 87 degrees). So paint follows a curved surface
// but never reaches the far side of a thin wall, a face that looks away, or a surface farther
// along the normal than half the depth. The shape is sampled with u along the decal's right
// and v along its up as seen from outside; its up is as close to world up as possible.
//
// Edges are smooth: a texel takes the colour by how much of it the shape covers, fading over
// about one texel (the shape level whose pixels match the texels, or the disc's rim measured
// in texels), so the box reaches half a texel beyond its size. Counters stay exact: every
// changed texel is counted by its old and new value.
#pragma once

#include <cstdint>
#include <memory>

#include "math/color.h"
#include "math/matrix4x4.h"
#include "math/vector3.h"
#include "paint/paint_texture.h"
#include "paint/shape_texture.h"
#include "paint/texel_map.h"

namespace paint {

struct DecalStyle {
  math::Color color = math::Color::kWhite;    // laid where the shape covers fully
  std::shared_ptr<const ShapeTexture> shape;  // coverage mask; none paints a round disc
  math::Vector3 scale = math::Vector3::kOne;  // width, height and depth in world units
};

// Texels facing further away than this (cosine of the angle between normals) are left alone.
inline constexpr float kMinDecalFacing = 0.05f;

// Paints `style` around `world_point` of the surface that `map` describes in the local space
// that `local_to_world` places in the world. Returns the number of texels changed; nothing
// is painted for a zero normal or scale or a degenerate transform. Throws
// std::invalid_argument when the map and the texture differ in size.
std::int64_t StampDecal(PaintTexture& texture, const TexelMap& map,
                        const math::Matrix4x4& local_to_world, const DecalStyle& style,
                        math::Vector3 world_point, math::Vector3 world_normal);

}  // namespace paint
