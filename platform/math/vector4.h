// math/vector4.h: a four-component float vector for homogeneous points and shader parameters.
// Owned by platform/math; used by Matrix4x4 and by the renderer's uniform uploads.
#pragma once

#include "math/scalar.h"

namespace math {

struct Vector4 {
  float x = 0.0f;  // first component
  float y = 0.0f;  // second component
  float z = 0.0f;  // third component
  float w = 0.0f;  // fourth component; 1 for points and 0 for directions in homogeneous form

  static const Vector4 kZero;  // (0, 0, 0, 0)
  static const Vector4 kOne;   // (1, 1, 1, 1)

  // Length of the vector.
  float Magnitude() const;
  // Squared length; cheaper than Magnitude for comparisons.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Same direction with length 1; the zero vector stays zero.
  Vector4 Normalized() const;

  // Sum of the component products.
  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Component-wise product.
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Component-wise minimum.
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
            a.w < b.w ? a.w : b.w};
  }
  // Component-wise maximum.
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
            a.w > b.w ? a.w : b.w};
  }
  // a + (b - a) * t with t used as given.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  // a + (b - a) * t with t limited to [0, 1].
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
  }
  // Distance between two points.
  static float Distance(Vector4 a, Vector4 b);
  // current moved towards target by at most max_distance, never past it.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float max_distance);
  // Unsigned angle between two vectors in degrees, in [0, 180]; 0 if either is zero.
  static float Angle(Vector4 from, Vector4 to);
  // v shortened to max_length when it is longer.
  static Vector4 ClampMagnitude(Vector4 v, float max_length);
  // The part of v along on_normal; zero when on_normal is zero.
  static Vector4 Project(Vector4 v, Vector4 on_normal);
  // The part of v perpendicular to the given normal.
  static Vector4 ProjectOnPlane(Vector4 v, Vector4 plane_normal);

  constexpr Vector4& operator+=(Vector4 o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
  constexpr Vector4& operator-=(Vector4 o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
  constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
  constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }
};

inline constexpr Vector4 Vector4::kZero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::kOne{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) {
  return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(Vector4 v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr bool operator==(Vector4 a, Vector4 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vector4 a, Vector4 b) {
  return !(a == b);
}

// True when every component of a and b differs by at most eps.
bool ApproxEqual(Vector4 a, Vector4 b, float eps = 1e-5f);

}  // namespace math
