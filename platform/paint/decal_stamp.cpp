#include "paint/decal_stamp.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "math/quaternion.h"

namespace paint {

namespace {

bool Finite(math::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The matrix's upper 3 x 4 rows, unpacked so the per-texel loop does not call out.
struct Affine {
  float m[3][4];
  explicit Affine(const math::Matrix4x4& a) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] = a(r, c);
  }
  math::Vector3 Point(math::Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
};

}  // namespace

std::int64_t StampDecal(PaintTexture& texture, const TexelMap& map,
                        const math::Matrix4x4& local_to_world, const DecalStyle& style,
                        math::Vector3 world_point, math::Vector3 world_normal) {
  if (map.Width() != texture.Width() || map.Height() != texture.Height())
    throw std::invalid_argument("decal: texel map " + std::to_string(map.Width()) + "x" +
                                std::to_string(map.Height()) + " does not fit texture " +
                                std::to_string(texture.Width()) + "x" +
                                std::to_string(texture.Height()));
  const math::Vector3 n = world_normal.Normalized();
  const math::Vector3 size{std::fabs(style.scale.x), std::fabs(style.scale.y),
                           std::fabs(style.scale.z)};
  if (!Finite(world_point) || !Finite(n) || n == math::Vector3::kZero || !Finite(size) ||
      size.x == 0.0f || size.y == 0.0f || size.z == 0.0f)
    return 0;
  const math::Matrix4x4 world_to_local = local_to_world.Inverse();
  if (local_to_world.Determinant() == 0.0f) return 0;

  const math::Matrix4x4 decal_to_world = math::Matrix4x4::TRS(
      world_point, math::Quaternion::LookRotation(-n, math::Vector3::kUp), size);
  const Affine local_to_decal(decal_to_world.Inverse() * local_to_world);
  // Facing of a texel: the angle between its world normal N m (N the inverse transpose of
  // local_to_world) and n. Dot(N m, n) = Dot(m, k) with k = N^T n, and |N m|^2 = m^T G m with
  // G = N^T N, so the test needs neither the world normal nor a square root.
  const math::Vector3 k = world_to_local.MultiplyVector(n);
  const math::Matrix4x4 normal_matrix = world_to_local.Transpose();
  float g[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      g[r][c] = normal_matrix(0, r) * normal_matrix(0, c) +
                normal_matrix(1, r) * normal_matrix(1, c) +
                normal_matrix(2, r) * normal_matrix(2, c);
  const float g_scale = g[0][0];
  const bool uniform =
      std::fabs(g[0][1]) + std::fabs(g[0][2]) + std::fabs(g[1][2]) <= 1e-6f * g_scale &&
      std::fabs(g[1][1] - g_scale) <= 1e-5f * g_scale &&
      std::fabs(g[2][2] - g_scale) <= 1e-5f * g_scale;

  math::Vector3 lo, hi;
  for (int corner = 0; corner < 8; ++corner) {
    const math::Vector3 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                          corner & 4 ? 0.5f : -0.5f};
    const math::Vector3 p = world_to_local.MultiplyPoint3x4(decal_to_world.MultiplyPoint3x4(c));
    lo = corner == 0 ? p : math::Vector3::Min(lo, p);
    hi = corner == 0 ? p : math::Vector3::Max(hi, p);
  }

  constexpr float kMinFacingSquared = kMinDecalFacing * kMinDecalFacing;
  const math::Color32 colour = math::Color32::FromColor(style.color);
  const ShapeTexture* shape = style.shape.get();
  std::int64_t changed = 0;
  map.ForEachInBox(lo, hi, [&](const MappedTexel& t) {
    const math::Vector3 q = local_to_decal.Point(t.point);
    if (std::fabs(q.x) > 0.5f || std::fabs(q.y) > 0.5f || std::fabs(q.z) > 0.5f) return;
    std::uint8_t coverage = 255;
    if (shape) {
      coverage = shape->Sample(q.x + 0.5f, q.y + 0.5f);
      if (coverage == 0) return;
    } else if (q.x * q.x + q.y * q.y > 0.25f) {
      return;
    }
    const math::Vector3 m = t.normal;
    const float facing = m.x * k.x + m.y * k.y + m.z * k.z;
    if (facing <= 0.0f) return;
    const float length_squared =
        uniform ? g_scale
                : g[0][0] * m.x * m.x + g[1][1] * m.y * m.y + g[2][2] * m.z * m.z +
                      2.0f * (g[0][1] * m.x * m.y + g[0][2] * m.x * m.z + g[1][2] * m.y * m.z);
    if (facing * facing <= kMinFacingSquared * length_squared) return;
    changed += texture.Blend(t.x, t.y, colour, coverage);
  });
  return changed;
}

}  // namespace paint
