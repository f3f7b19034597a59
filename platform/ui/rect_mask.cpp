/*
 * Computes the axis-aligned box around the object's four world corners, whose x and y serve
 * directly as pixels.
 */
#include "ui/rect_mask.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "ui/rect_layout.h"

namespace ui {

math::Rect RectMask::ScreenRect() const {
  Owner().UseRectTransform(true);
  auto& rt = static_cast<engine::RectTransform&>(Owner().GetTransform());
  const auto c = GetWorldCorners(rt);
  // Any corner can be the extreme one once the rectangle is rotated, so all are compared.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return math::Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace ui
