// math/vector2.h: a two-component float vector for screen positions, UVs and sizes.
// Owned by platform/math; used by input, UI layout, rects and the painting tools.
#pragma once

#include "math/scalar.h"

namespace math {

struct Vector2 {
  float x = 0.0f;  // right
  float y = 0.0f;  // up

  static const Vector2 kZero;   // (0, 0)
  static const Vector2 kOne;    // (1, 1)
  static const Vector2 kUp;     // (0, 1)
  static const Vector2 kDown;   // (0, -1)
  static const Vector2 kLeft;   // (-1, 0)
  static const Vector2 kRight;  // (1, 0)

  // Length of the vector.
  float Magnitude() const;
  // Squared length; cheaper than Magnitude for comparisons.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // Same direction with length 1; the zero vector stays zero.
  Vector2 Normalized() const;

  // Sum of the component products.
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Component-wise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Component-wise minimum.
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  // Component-wise maximum.
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  // a + (b - a) * t with t used as given.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // a + (b - a) * t with t limited to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
  }
  // Distance between two points.
  static float Distance(Vector2 a, Vector2 b);
  // current moved towards target by at most max_distance, never past it.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float max_distance);
  // Unsigned angle between two directions in degrees, in [0, 180]; 0 if either is zero.
  static float Angle(Vector2 from, Vector2 to);
  // v shortened to max_length when it is longer.
  static Vector2 ClampMagnitude(Vector2 v, float max_length);
  // The part of v along on_normal; zero when on_normal is zero.
  static Vector2 Project(Vector2 v, Vector2 on_normal);
  // The part of v on the line through the origin perpendicular to the given normal.
  static Vector2 ProjectOnPlane(Vector2 v, Vector2 plane_normal);

  constexpr Vector2& operator+=(Vector2 o) { return x += o.x, y += o.y, *this; }
  constexpr Vector2& operator-=(Vector2 o) { return x -= o.x, y -= o.y, *this; }
  constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
  constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }
};

inline constexpr Vector2 Vector2::kZero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::kOne{1.0f, 1.0f};
inline constexpr Vector2 Vector2::kUp{0.0f, 1.0f};
inline constexpr Vector2 Vector2::kDown{0.0f, -1.0f};
inline constexpr Vector2 Vector2::kLeft{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::kRight{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
  return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
  return {v.x / s, v.y / s};
}
constexpr bool operator==(Vector2 a, Vector2 b) {
  return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
  return !(a == b);
}

// True when every component of a and b differs by at most eps.
bool ApproxEqual(Vector2 a, Vector2 b, float eps = 1e-5f);

}  // namespace math
