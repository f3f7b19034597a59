/*
 * Finds the object that was hit, preferring the body, which may sit on an ancestor of the
 * collider's object.
 */
#include "physics/collision.h"

#include "physics/collider.h"
#include "physics/rigid_body.h"

namespace physics {

engine::SceneObject* Collision::Object() const {
  if (RigidBody* body = other_body.Get()) return &body->Owner();
  if (Collider* collider = other_collider.Get()) return &collider->Owner();
  return nullptr;
}

}  // namespace physics
