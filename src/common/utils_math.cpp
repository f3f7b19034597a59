/*
 * Compares horizontal distances by their squares, which spares a square root, and projects points
 * on a line.
 */
#include "common/utils_math.h"

namespace Quenby::Common::Misc::Utils::Math {

float PlaneDistSquared(math::Vector3 a, math::Vector3 b) {
  const float dx = b.x - a.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

float PlaneDistSquared2D(math::Vector2 a, math::Vector2 b) {
  const float dx = b.x - a.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

bool IsPlaneDistCloser(math::Vector3 a, math::Vector3 b, float dist) {
  // Strictly less: at exactly `dist` the points count as farther.
  return PlaneDistSquared(a, b) < dist * dist;
}

bool IsPlaneDistFarther(math::Vector3 a, math::Vector3 b, float dist) {
  return !IsPlaneDistCloser(a, b, dist);
}

math::Vector3 GetProjection(math::Vector3 point, math::Vector3 a, math::Vector3 b) {
  const math::Vector3 d = b - a;
  const float length_squared = math::Vector3::Dot(d, d);
  // Guards the division below when a and b coincide.
  if (length_squared == 0.0f) return a;
  // The factor is not clamped: a (0,0,0), b (2,0,0) and point (3,4,0) give 6 / 4 = 1.5, hence
  // (3,0,0), beyond b.
  return a + d * (math::Vector3::Dot(point - a, d) / length_squared);
}

}  // namespace Quenby::Common::Misc::Utils::Math
