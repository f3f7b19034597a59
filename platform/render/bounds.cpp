/*
 * Grows, tests and transforms boxes kept as centre and half size. Growing goes through the corners
 * and back, so it never drops what the box already held.
 */
#include "render/bounds.h"

#include <cmath>

namespace render {

void Bounds::Encapsulate(math::Vector3 point) {
  *this = FromMinMax(math::Vector3::Min(Min(), point), math::Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this =
      FromMinMax(math::Vector3::Min(Min(), other.Min()), math::Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(math::Vector3 point) const {
  const math::Vector3 lo = Min(), hi = Max();
  return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
         point.y <= hi.y && point.z <= hi.z;
}

Bounds Bounds::Transformed(const math::Matrix4x4& m) const {
  // The extents of a transformed box are the absolute matrix times the extents.
  const math::Vector3 c = m.MultiplyPoint3x4(center);
  // Absolute values keep the extents from going negative: a quarter turn about z has the first row
  // (0, -1, 0), so extents (2, 1, 3) give e.x = 1.
  math::Vector3 e;
  e.x = std::fabs(m(0, 0)) * extents.x + std::fabs(m(0, 1)) * extents.y +
        std::fabs(m(0, 2)) * extents.z;
  e.y = std::fabs(m(1, 0)) * extents.x + std::fabs(m(1, 1)) * extents.y +
        std::fabs(m(1, 2)) * extents.z;
  e.z = std::fabs(m(2, 0)) * extents.x + std::fabs(m(2, 1)) * extents.y +
        std::fabs(m(2, 2)) * extents.z;
  return {c, e};
}

}  // namespace render
