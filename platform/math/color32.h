// math/color32.h: RGBA colours with 8-bit channels, as stored in textures and pixel buffers.
// Owned by platform/math; used by the painting canvas, texture uploads and colour pickers.
#pragma once

#include <cstdint>

#include "math/color.h"

namespace math {

struct Color32 {
  std::uint8_t r = 0;  // red, 0..255
  std::uint8_t g = 0;  // green, 0..255
  std::uint8_t b = 0;  // blue, 0..255
  std::uint8_t a = 0;  // alpha (opacity), 0..255

  // Each channel clamped to 0..1, scaled to 0..255 and rounded to nearest; NaN becomes 0.
  static Color32 FromColor(Color color);
  // Each channel divided by 255, so FromColor(c.ToColor()) == c for every Color32.
  Color ToColor() const;
};

constexpr bool operator==(Color32 x, Color32 y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color32 x, Color32 y) {
  return !(x == y);
}

}  // namespace math
