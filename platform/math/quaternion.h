// math/quaternion.h: unit quaternions for rotations of scene objects and cameras.
// Owned by platform/math; used by transforms, cameras, Matrix4x4::TRS and gameplay code.
// Public angles are in degrees. Rotations follow the left-handed frame of Vector3: a positive
// angle turns clockwise as seen from the tip of the axis looking back at the origin, so
// 90 degrees about kUp turns kForward into kRight and 90 degrees about kForward turns kUp into
// kLeft.
#pragma once

#include "math/vector3.h"

namespace math {

struct Quaternion {
  float x = 0.0f;  // vector part, x
  float y = 0.0f;  // vector part, y
  float z = 0.0f;  // vector part, z
  float w = 1.0f;  // scalar part; (0, 0, 0, 1) is no rotation

  // The rotation that changes nothing.
  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // Rotation by z degrees about z, then x about x, then y about y (q = qy * qx * qz).
  static Quaternion Euler(float x, float y, float z);
  // Euler(angles.x, angles.y, angles.z).
  static Quaternion Euler(Vector3 angles);
  // Rotation of degrees about axis; the identity when the axis is zero.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation whose forward is forward and whose up is as close to up as possible. A zero
  // forward gives the identity; a forward parallel to up tilts the identity's frame onto it.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::kUp);
  // Shortest rotation turning direction from into direction to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // The opposite rotation; also correct for quaternions that are not unit length.
  static Quaternion Inverse(Quaternion q);
  // Four-component dot product.
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees of the rotation from a to b, in [0, 180].
  static float Angle(Quaternion a, Quaternion b);
  // Spherical interpolation along the shorter arc, t limited to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Spherical interpolation along the shorter arc with t used as given.
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc, t limited to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // from turned towards to by at most max_degrees; returns to exactly once within reach.
  // A max_degrees of zero or less returns from.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float max_degrees);

  // Same rotation with length 1; a zero quaternion becomes the identity.
  Quaternion Normalized() const;
  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  Vector3 EulerAngles() const;
};

// Rotation a applied after rotation b.
Quaternion operator*(Quaternion a, Quaternion b);
// v rotated by q, which is expected to be unit length.
Vector3 operator*(Quaternion q, Vector3 v);

constexpr bool operator==(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quaternion a, Quaternion b) {
  return !(a == b);
}

// True when a and b describe the same rotation within eps per component; q and -q match.
bool ApproxEqual(Quaternion a, Quaternion b, float eps = 1e-5f);

}  // namespace math
