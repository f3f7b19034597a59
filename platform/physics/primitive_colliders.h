// physics/primitive_colliders.h: sphere, box and capsule colliders. Sizes are in the object's
// local space and scale with it (a sphere takes the largest scale component). Templates set
// these fields; gameplay code rarely touches them after creation. Negative or non-finite
// sizes are refused with std::invalid_argument and the previous value is kept.
#pragma once

#include "physics/collider.h"

namespace physics {

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);  // default 0.5

 protected:
  std::unique_ptr<detail::ColliderShape> BuildShape(const math::Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  const math::Vector3& Size() const { return size_; }  // full edge lengths
  void SetSize(const math::Vector3& size);             // default (1, 1, 1)

 protected:
  std::unique_ptr<detail::ColliderShape> BuildShape(const math::Vector3& scale) const override;

 private:
  math::Vector3 size_{1, 1, 1};
};

// The axis a capsule's length runs along, in the object's local space.
enum class Axis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);             // default 0.5
  float Height() const { return height_; }  // total length, end caps included
  void SetHeight(float height);             // default 2; below 2 × radius it is a sphere
  Axis Direction() const { return direction_; }
  void SetDirection(Axis axis);  // default Axis::Y

 protected:
  std::unique_ptr<detail::ColliderShape> BuildShape(const math::Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace physics
