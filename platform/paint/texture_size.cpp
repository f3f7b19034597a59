/*
 * Derives a texture's sides from how far the scaled surface stretches per unit of u and of v. Each
 * triangle yields both stretches, which are averaged by area, multiplied by the texel density and
 * rounded to a power of two.
 */
#include "paint/texture_size.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

// The power of two nearest to `texels` (in ratio), within [8, max_side].
int PowerOfTwoNear(double texels, int max_side) {
  // Rounding switches at side times the square root of two: 362 texels stay at 256, 363 go to 512.
  int side = 8;
  while (side < max_side && texels > side * 1.41421356) side *= 2;
  return std::min(side, std::max(max_side, 8));
}

}  // namespace

TextureSize PaintTextureSizeFor(const MeshData& mesh, math::Vector3 scale, float texels_per_metre,
                                int max_side) {
  ValidateMesh(mesh);
  const math::Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  // Metres of surface per unit of u and of v, averaged over the surface by area.
  double area = 0.0, along_u = 0.0, along_v = 0.0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    const math::Vector3 pa = math::Vector3::Scale(mesh.positions[ia], s);
    const math::Vector3 e1 = math::Vector3::Scale(mesh.positions[ib], s) - pa;
    const math::Vector3 e2 = math::Vector3::Scale(mesh.positions[ic], s) - pa;
    const math::Vector2 a = mesh.uvs[ia], b = mesh.uvs[ib], c = mesh.uvs[ic];
    const double uv_area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Without UV area the division below has no usable result. Such triangles also stay out of
    // `area`, so they don't dilute the means.
    if (std::fabs(uv_area) < 1e-12) continue;
    const double surface = 0.5 * math::Vector3::Cross(e1, e2).Magnitude();
    const auto inverse = static_cast<float>(1.0 / uv_area);
    // Solves the two edge equations for the surface change per unit of u and v. A 2 m square
    // filling the UV square gives length 2, so 256 texels per metre ask for 512.
    const math::Vector3 du = (e1 * (c.y - a.y) - e2 * (b.y - a.y)) * inverse;
    const math::Vector3 dv = (e2 * (b.x - a.x) - e1 * (c.x - a.x)) * inverse;
    area += surface;
    along_u += surface * du.Magnitude();
    along_v += surface * dv.Magnitude();
  }
  if (!(area > 0.0)) return {8, 8};
  return {PowerOfTwoNear(along_u / area * texels_per_metre, max_side),
          PowerOfTwoNear(along_v / area * texels_per_metre, max_side)};
}

}  // namespace paint
