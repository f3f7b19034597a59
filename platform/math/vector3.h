// math/vector3.h: a three-component float vector for positions, directions and scales.
// Owned by platform/math; used by scene objects, cameras, physics queries and gameplay code.
// Coordinates are left-handed: x right, y up, z forward.
#pragma once

#include "math/scalar.h"

namespace math {

struct Vector3 {
  float x = 0.0f;  // right
  float y = 0.0f;  // up
  float z = 0.0f;  // forward

  static const Vector3 kZero;     // (0, 0, 0)
  static const Vector3 kOne;      // (1, 1, 1)
  static const Vector3 kUp;       // (0, 1, 0)
  static const Vector3 kDown;     // (0, -1, 0)
  static const Vector3 kLeft;     // (-1, 0, 0)
  static const Vector3 kRight;    // (1, 0, 0)
  static const Vector3 kForward;  // (0, 0, 1)
  static const Vector3 kBack;     // (0, 0, -1)

  // Length of the vector.
  float Magnitude() const;
  // Squared length; cheaper than Magnitude for comparisons.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Same direction with length 1; the zero vector stays zero.
  Vector3 Normalized() const;

  // Sum of the component products.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular vector; Cross(kUp, kForward) is kRight.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Component-wise minimum.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  // Component-wise maximum.
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // a + (b - a) * t with t used as given.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // a + (b - a) * t with t limited to [0, 1].
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
  }
  // Distance between two points.
  static float Distance(Vector3 a, Vector3 b);
  // current moved towards target by at most max_distance, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float max_distance);
  // Unsigned angle between two directions in degrees, in [0, 180]; 0 if either is zero.
  static float Angle(Vector3 from, Vector3 to);
  // v shortened to max_length when it is longer.
  static Vector3 ClampMagnitude(Vector3 v, float max_length);
  // The part of v along on_normal; zero when on_normal is zero.
  static Vector3 Project(Vector3 v, Vector3 on_normal);
  // The part of v in the plane through the origin with the given normal.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 plane_normal);

  constexpr Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
  constexpr Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
  constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
};

inline constexpr Vector3 Vector3::kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::kLeft{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::kBack{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
  return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(Vector3 v, float s) {
  return {v.x / s, v.y / s, v.z / s};
}
constexpr bool operator==(Vector3 a, Vector3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vector3 a, Vector3 b) {
  return !(a == b);
}

// True when every component of a and b differs by at most eps.
bool ApproxEqual(Vector3 a, Vector3 b, float eps = 1e-5f);

}  // namespace math
