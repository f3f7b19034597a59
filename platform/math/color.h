// math/color.h: linear RGBA colours with float channels in 0..1.
// Owned by platform/math; used by the painting tools, materials, UI and stored settings.
// A default Color is (0, 0, 0, 0), like every plain struct of this module.
#pragma once

#include "math/scalar.h"

namespace math {

struct Color {
  float r = 0.0f;  // red, 0..1
  float g = 0.0f;  // green, 0..1
  float b = 0.0f;  // blue, 0..1
  float a = 0.0f;  // alpha (opacity), 0..1

  static const Color kWhite;    // (1, 1, 1, 1)
  static const Color kBlack;    // (0, 0, 0, 1)
  static const Color kRed;      // (1, 0, 0, 1)
  static const Color kGreen;    // (0, 1, 0, 1)
  static const Color kBlue;     // (0, 0, 1, 1)
  static const Color kClear;    // (0, 0, 0, 0)
  static const Color kGray;     // (0.5, 0.5, 0.5, 1)
  static const Color kYellow;   // (1, 1, 0, 1)
  static const Color kCyan;     // (0, 1, 1, 1)
  static const Color kMagenta;  // (1, 0, 1, 1)

  // Per-channel a + (b - a) * t with t used as given.
  static constexpr Color LerpUnclamped(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }
  // Per-channel a + (b - a) * t with t limited to [0, 1].
  static constexpr Color Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
  }
};

inline constexpr Color Color::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::kGray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::kYellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

constexpr Color operator+(Color x, Color y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel-wise product, as when tinting.
constexpr Color operator*(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator/(Color c, float s) {
  return {c.r / s, c.g / s, c.b / s, c.a / s};
}
constexpr bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
  return !(x == y);
}

// True when every channel of x and y differs by at most eps.
bool ApproxEqual(Color x, Color y, float eps = 1e-5f);

}  // namespace math
