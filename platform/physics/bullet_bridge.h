// physics/bullet_bridge.h: internal to platform/physics: the Bullet side of colliders (their
// shapes and what a mesh shape references) and conversions between our math types and
// Bullet's. Our frame is left-handed; Bullet's formulas are the same component-wise (cross
// products, quaternion products), so values pass through unchanged.
#pragma once

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "math/quaternion.h"
#include "math/vector3.h"

namespace physics {

class Collider;
class RigidBody;

namespace detail {

// Kinds stored in a collision object's user index; its user pointer is the component.
inline constexpr int kStaticColliderObject = 1;
inline constexpr int kRigidBodyObject = 2;

struct ColliderShape {
  virtual ~ColliderShape() = default;
  std::unique_ptr<btCollisionShape> shape;
  // Radius of the largest sphere around the shape's centre that fits inside it; 0 for shapes
  // that cannot be swept (meshes).
  float inner_radius = 0.0f;
  bool concave = false;  // a triangle mesh: static or kinematic only
};

// A triangle mesh with the arrays Bullet reads from and the internal-edge data.
struct MeshShape : ColliderShape {
  ~MeshShape() override { shape.reset(); }  // the shape reads the arrays below
  std::vector<float> vertices;              // x, y, z per vertex, scaled
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btTriangleInfoMap> edge_info;
};

inline btVector3 ToBt(const math::Vector3& v) {
  return {v.x, v.y, v.z};
}
inline math::Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const math::Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline math::Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const math::Vector3& position, const math::Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

// The world pose of a collider's shape: the object's pose moved by the scaled centre.
void ColliderPose(const Collider& collider, math::Vector3& position, math::Quaternion& rotation);
// The absolute world scale a collider's shape is built for.
math::Vector3 ColliderScale(const Collider& collider);

}  // namespace detail
}  // namespace physics
