/*
 * Implements the Vector3 operations that need a square root, a division or an arc tangent.
 * Zero-length input gets an explicit answer before a division by that length. Clamping builds on
 * normalizing, and plane projection subtracts the projection on the normal.
 */
#include "math/vector3.h"

#include <cmath>

namespace math {

float Vector3::Magnitude() const {
  return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const {
  // The length is taken in double so very small or very large vectors still come out unit.
  const double length = std::sqrt(double{x} * x + double{y} * y + double{z} * z);
  if (length == 0.0) return kZero;
  return {static_cast<float>(x / length), static_cast<float>(y / length),
          static_cast<float>(z / length)};
}

float Vector3::Distance(Vector3 a, Vector3 b) {
  return (a - b).Magnitude();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float max_distance) {
  const Vector3 to_target = target - current;
  const float distance = to_target.Magnitude();
  // A zero distance needs its own test: a negative max_distance fails the first one, and the
  // division below would follow.
  if (distance <= max_distance || distance == 0.0f) return target;
  return current + to_target * (max_distance / distance);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float from_length = from.Magnitude();
  const float to_length = to.Magnitude();
  if (from_length == 0.0f || to_length == 0.0f) return 0.0f;
  // Kahan's form stays accurate for tiny and near-opposite angles, unlike acos of the dot.
  const Vector3 a = from * to_length;
  // Both vectors now have the same length, so the half angle is atan2(|a - b|, |a + b|). For (1,
  // 0, 0) and (0, 1, 0) both are sqrt(2): 45 degrees, doubled to 90.
  const Vector3 b = to * from_length;
  return 2.0f * std::atan2((a - b).Magnitude(), (a + b).Magnitude()) * kRad2Deg;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float max_length) {
  // Written as a negation so that a NaN limit also gives zero.
  if (!(max_length > 0.0f)) return kZero;
  if (v.SqrMagnitude() <= max_length * max_length) return v;
  return v.Normalized() * max_length;
}

Vector3 Vector3::Project(Vector3 v, Vector3 on_normal) {
  const float sqr_length = on_normal.SqrMagnitude();
  if (sqr_length == 0.0f) return kZero;
  return on_normal * (Dot(v, on_normal) / sqr_length);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 plane_normal) {
  return v - Project(v, plane_normal);
}

bool ApproxEqual(Vector3 a, Vector3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

}  // namespace math
