// physics/collider.h: the base of every collider component. A collider gives its scene object
// a shape in the physics world. It moves with the nearest active rigid body on its object or
// an ancestor (becoming part of that body's shape); without one it is static geometry that
// still follows its transform. The shape scales with the object's world scale. Colliders join
// the current physics::World of their engine when activated (a world created later picks up
// the active ones) and leave it when deactivated. Concrete shapes: primitive_colliders.h,
// mesh_collider.h, character_controller.h.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "math/quaternion.h"
#include "math/vector3.h"

class btCollisionObject;

namespace physics {

class World;
class RigidBody;
namespace detail {
struct ColliderShape;
}

class Collider : public engine::Behaviour {
 public:
  ~Collider() override;

  // Offset of the shape from the object's origin, in the object's local (scaled) space.
  const math::Vector3& Center() const { return center_; }
  void SetCenter(const math::Vector3& center);

  // The rigid body this collider moves with; null for static geometry or outside a world.
  RigidBody* AttachedRigidBody() const { return attached_; }
  // True while the collider is part of a physics world.
  bool InWorld() const { return world_ != nullptr; }

 protected:
  Collider();

  void OnActivate() override;
  void OnDeactivate() override;

  // The physics shape for the given absolute world scale; null when there is nothing to
  // collide with (an empty mesh).
  virtual std::unique_ptr<detail::ColliderShape> BuildShape(const math::Vector3& scale) const = 0;
  // Whether a rigid body on the object or an ancestor takes this collider into its shape.
  virtual bool JoinsRigidBodies() const { return true; }
  // Concrete colliders call this after a setting that changes the shape.
  void ShapeChanged();

 private:
  friend class World;
  friend class RigidBody;
  friend class CharacterController;

  World* world_ = nullptr;
  RigidBody* attached_ = nullptr;
  math::Vector3 center_{0, 0, 0};
  std::unique_ptr<detail::ColliderShape> shape_;
  // The collision object of static geometry; unused while attached to a body.
  std::unique_ptr<btCollisionObject> static_object_;
  bool static_in_world_ = false;
  math::Vector3 built_scale_{0, 0, 0};      // the scale shape_ was built for
  math::Vector3 synced_position_{0, 0, 0};  // pose last given to the static object
  math::Quaternion synced_rotation_;
  int synced_layer_ = -1;
};

}  // namespace physics
