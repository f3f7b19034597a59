// math/rect.h: axis-aligned 2D rectangles for UI layout, screen regions and texture areas.
// Owned by platform/math; used by UI, input hit testing, camera viewports and the canvas.
// A negative width or height is allowed: the min and max edges are sorted out on the fly.
#pragma once

#include "math/vector2.h"

namespace math {

struct Rect {
  float x = 0.0f;       // left edge when width is positive
  float y = 0.0f;       // bottom edge when height is positive
  float width = 0.0f;   // extent along x
  float height = 0.0f;  // extent along y

  // Rectangle spanning from (x_min, y_min) to (x_max, y_max).
  static constexpr Rect MinMaxRect(float x_min, float y_min, float x_max, float y_max) {
    return {x_min, y_min, x_max - x_min, y_max - y_min};
  }

  // Smaller x edge.
  constexpr float XMin() const { return width < 0.0f ? x + width : x; }
  // Larger x edge.
  constexpr float XMax() const { return width < 0.0f ? x : x + width; }
  // Smaller y edge.
  constexpr float YMin() const { return height < 0.0f ? y + height : y; }
  // Larger y edge.
  constexpr float YMax() const { return height < 0.0f ? y : y + height; }
  // (x, y).
  constexpr Vector2 Position() const { return {x, y}; }
  // Middle point.
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // (width, height).
  constexpr Vector2 Size() const { return {width, height}; }

  // True when point lies inside; the min edges are inside, the max edges are not.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  // True when the two rectangles share some area; touching edges do not count.
  constexpr bool Overlaps(const Rect& other) const {
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
           other.YMin() < YMax();
  }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}

}  // namespace math
