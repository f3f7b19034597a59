/*
 * Builds Bullet sphere, box and capsule shapes from local sizes and the object's scale. Each size
 * setter checks its value before storing it and then calls ShapeChanged. Each BuildShape also
 * records an inner radius, which RigidBody uses as the step length beyond which a body is swept.
 */
#include "physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "physics/bullet_bridge.h"

namespace physics {
namespace {

void CheckLength(float value, const char* what) {
  // Zero is accepted. The isfinite test is needed for NaN, which would pass the comparison with
  // zero.
  if (!std::isfinite(value) || value < 0)
    throw std::invalid_argument(std::string("physics: ") + what +
                                " must be finite and not negative, got " + std::to_string(value));
}

float MaxComponent(const math::Vector3& v) {
  return std::max({v.x, v.y, v.z});
}

}  // namespace

void SphereCollider::SetRadius(float radius) {
  CheckLength(radius, "a sphere radius");
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> SphereCollider::BuildShape(
    const math::Vector3& scale) const {
  auto out = std::make_unique<detail::ColliderShape>();
  const float r = radius_ * MaxComponent(scale);
  out->shape = std::make_unique<btSphereShape>(r);
  out->inner_radius = r;
  return out;
}

void BoxCollider::SetSize(const math::Vector3& size) {
  CheckLength(size.x, "a box size");
  CheckLength(size.y, "a box size");
  CheckLength(size.z, "a box size");
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> BoxCollider::BuildShape(const math::Vector3& scale) const {
  auto out = std::make_unique<detail::ColliderShape>();
  // Bullet takes half extents: size (1, 1, 1) at scale (2, 1, 1) gives (1, 0.5, 0.5), and the
  // smallest, 0.5, becomes the inner radius.
  const math::Vector3 half = math::Vector3::Scale(size_, scale) * 0.5f;
  out->shape = std::make_unique<btBoxShape>(detail::ToBt(half));
  out->inner_radius = std::min({half.x, half.y, half.z});
  return out;
}

void CapsuleCollider::SetRadius(float radius) {
  CheckLength(radius, "a capsule radius");
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  CheckLength(height, "a capsule height");
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<detail::ColliderShape> CapsuleCollider::BuildShape(
    const math::Vector3& scale) const {
  auto out = std::make_unique<detail::ColliderShape>();
  // The length scales with the capsule's own axis and the radius with the larger of the other two,
  // since the cross-section must stay round.
  float along = scale.y, across = std::max(scale.x, scale.z);
  if (direction_ == Axis::X) along = scale.x, across = std::max(scale.y, scale.z);
  if (direction_ == Axis::Z) along = scale.z, across = std::max(scale.x, scale.y);
  const float r = radius_ * across;
  // Bullet wants the length between the cap centres, not the total. Height 2 and radius 0.5 at
  // scale 1 leave 1; at scale (2, 1, 1) along Y the radius becomes 1 and nothing is left, so the
  // capsule turns into a sphere.
  const float straight = std::max(height_ * along - 2 * r, 0.0f);
  switch (direction_) {
    case Axis::X:
      out->shape = std::make_unique<btCapsuleShapeX>(r, straight);
      break;
    case Axis::Y:
      out->shape = std::make_unique<btCapsuleShape>(r, straight);
      break;
    case Axis::Z:
      out->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      break;
  }
  out->inner_radius = r;
  return out;
}

}  // namespace physics
