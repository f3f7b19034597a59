/*
 * Implements the Vector2 operations that need a square root, an angle or a guard against zero
 * length. Longer operations build on shorter ones: ClampMagnitude uses Normalized, and
 * ProjectOnPlane subtracts Project.
 */
#include "math/vector2.h"

#include <cmath>

namespace math {

float Vector2::Magnitude() const {
  return std::sqrt(SqrMagnitude());
}

Vector2 Vector2::Normalized() const {
  // The length is taken in double so very small or very large vectors still come out unit.
  const double length = std::sqrt(double{x} * x + double{y} * y);
  if (length == 0.0) return kZero;
  return {static_cast<float>(x / length), static_cast<float>(y / length)};
}

float Vector2::Distance(Vector2 a, Vector2 b) {
  return (a - b).Magnitude();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float max_distance) {
  const Vector2 to_target = target - current;
  const float distance = to_target.Magnitude();
  // The zero test matters when max_distance is negative, where it prevents 0 / 0.
  if (distance <= max_distance || distance == 0.0f) return target;
  return current + to_target * (max_distance / distance);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float from_length = from.Magnitude();
  const float to_length = to.Magnitude();
  if (from_length == 0.0f || to_length == 0.0f) return 0.0f;
  // Kahan's form stays accurate for tiny and near-opposite angles, unlike acos of the dot.
  const Vector2 a = from * to_length;
  const Vector2 b = to * from_length;
  // Both vectors now share one length, so the ratio is the tangent of the half angle. (1, 0) and
  // (0, 2) become (2, 0) and (0, 2), whose difference and sum are equally long: 2 * 45 = 90
  // degrees.
  return 2.0f * std::atan2((a - b).Magnitude(), (a + b).Magnitude()) * kRad2Deg;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float max_length) {
  if (!(max_length > 0.0f)) return kZero;
  if (v.SqrMagnitude() <= max_length * max_length) return v;
  return v.Normalized() * max_length;
}

Vector2 Vector2::Project(Vector2 v, Vector2 on_normal) {
  const float sqr_length = on_normal.SqrMagnitude();
  if (sqr_length == 0.0f) return kZero;
  // Dividing by the squared length lets on_normal have any nonzero length: (3, 4) on (2, 0) gives
  // 6 / 4 = 1.5 and (3, 0).
  return on_normal * (Dot(v, on_normal) / sqr_length);
}

Vector2 Vector2::ProjectOnPlane(Vector2 v, Vector2 plane_normal) {
  return v - Project(v, plane_normal);
}

bool ApproxEqual(Vector2 a, Vector2 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

}  // namespace math
