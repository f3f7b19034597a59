#include "render/camera_view.h"

#include <cmath>

namespace render {

void CameraView::Finish() {
  view_projection = projection * view;
  const math::Matrix4x4& m = view_projection;
  // Planes of clip space -w <= x, y, z <= w read off the rows of the matrix.
  const math::Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  auto add = [](math::Vector4 a, math::Vector4 b) {
    return math::Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  };
  auto sub = [](math::Vector4 a, math::Vector4 b) {
    return math::Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  };
  planes[0] = add(r3, r0);
  planes[1] = sub(r3, r0);
  planes[2] = add(r3, r1);
  planes[3] = sub(r3, r1);
  planes[4] = add(r3, r2);
  planes[5] = sub(r3, r2);
}

bool CameraView::Sees(const Bounds& b) const {
  for (const math::Vector4& p : planes) {
    // The box corner farthest along the plane normal.
    const float reach =
        std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
    if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
  }
  return true;
}

}  // namespace render
