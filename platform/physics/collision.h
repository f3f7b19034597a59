// physics/collision.h: what the physics world reports: the contacts of a collision that began
// (delivered on a rigid body's collision-enter stream) and the closest hit of a ray cast.
// Produced by physics::World; read by gameplay code and by painting (decals at contacts).
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "math/vector3.h"

namespace physics {

class Collider;
class RigidBody;

// One contact point of a collision, as seen from the body that receives the report.
struct ContactPoint {
  math::Vector3 point;      // on the other collider's surface, world space
  math::Vector3 normal;     // the other collider's surface normal there, pointing at this body
  float separation = 0.0f;  // distance between the surfaces; negative while they overlap
  engine::Ref<Collider> this_collider;   // the collider of the receiving body that touches
  engine::Ref<Collider> other_collider;  // the collider it touches
};

// A collision that began in the last physics step, from one body's point of view.
struct Collision {
  engine::Ref<Collider> other_collider;  // the collider that was hit
  engine::Ref<RigidBody> other_body;     // its rigid body; empty for static geometry
  std::vector<ContactPoint> contacts;    // at least one

  // The object that was hit: the other body's object, else the other collider's; null once
  // destroyed.
  engine::SceneObject* Object() const;
};

// The closest hit of a ray.
struct RaycastHit {
  math::Vector3 point;                // where the ray meets the surface, world space
  math::Vector3 normal;               // surface normal there, facing the ray's origin
  float distance = 0.0f;              // from the ray's origin to point
  int triangle_index = -1;            // the triangle of a mesh collider; -1 for other shapes
  engine::Ref<Collider> collider;     // the collider that was hit
  engine::Ref<RigidBody> rigid_body;  // its rigid body; empty for static geometry
};

}  // namespace physics
