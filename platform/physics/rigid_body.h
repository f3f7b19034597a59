// physics/rigid_body.h: a rigid body component: mass, velocity, forces and impulses, gravity,
// a kinematic switch and continuous collision detection, with a stream of the collisions that
// begin. The body's shape is made of the active colliders on its object and below it (up to
// another body). Each physics step a kinematic body follows its transform and a dynamic body
// writes its pose to its transform; moving a dynamic body's transform teleports it and keeps
// its velocity. The centre of mass is the object's origin. Gameplay code (balls, the player)
// and painting (decals on a ball's first contact) use it.
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include "physics/collision.h"
#include "rx/observable.h"
#include "rx/subject.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace physics {

class World;
class Collider;

// How AddForce changes a body's motion.
enum class ForceKind {
  Force,          // mass × distance / s², spread over the next physics step
  Acceleration,   // distance / s², spread over the next step, whatever the mass
  Impulse,        // mass × distance / s, applied at once
  VelocityChange  // distance / s, applied at once, whatever the mass
};

class RigidBody : public engine::Behaviour {
 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);  // default 1; a mass that is not positive and finite is refused
  bool IsKinematic() const { return kinematic_; }
  void SetIsKinematic(bool kinematic);  // kinematic: moved by its transform, never by forces
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool use_gravity);  // default true
  float Drag() const { return drag_; }   // linear damping, 0..1 of velocity lost per second
  void SetDrag(float drag);
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);
  // Default on: a step that would move the body further than its own inner radius is swept,
  // so small fast bodies stop at thin walls instead of passing through. Applies to bodies made
  // of one sphere, box or capsule collider on the body's own object.
  bool ContinuousCollisionDetection() const { return continuous_; }
  void SetContinuousCollisionDetection(bool continuous);

  math::Vector3 Velocity() const;  // linear, distance / s, world space
  void SetVelocity(const math::Vector3& velocity);
  math::Vector3 AngularVelocity() const;  // radians / s about each world axis
  void SetAngularVelocity(const math::Vector3& velocity);
  void AddForce(const math::Vector3& force, ForceKind mode = ForceKind::Force);
  bool IsSleeping() const;  // at rest and no longer simulated until something wakes it
  void WakeUp();

  // The colliders that make up the body's shape, in shape order.
  const std::vector<Collider*>& Colliders() const { return colliders_; }
  // Every collision of this body that begins (its first contact with a collider it did not
  // touch in the step before), delivered in the engine's collision-events phase.
  rx::Observable<Collision> OnCollisionEnter() const { return collision_enter_.AsObservable(); }
  // The next collision that begins, then completion.
  rx::Observable<Collision> FirstCollisionEnter() const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class World;
  friend class Collider;

  void RebuildShape();   // after the collider set or a collider's shape changed
  void ApplySettings();  // mass, flags, gravity, damping, continuous detection
  void ReinsertIntoWorld();

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool use_gravity_ = true;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool continuous_ = true;

  World* world_ = nullptr;
  bool in_world_ = false;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> parts_;    // the colliders in the shape, in child order
  std::vector<Collider*> ignored_;  // mesh colliders a dynamic body cannot use (reported once)
  std::unique_ptr<btCompoundShape> empty_shape_;  // the shape of a body without colliders
  std::unique_ptr<btCompoundShape> compound_;     // used when it has several or offset ones
  btCollisionShape* shape_ = nullptr;             // what body_ uses now
  bool uses_compound_ = false;
  float inner_radius_ = 0.0f;  // for continuous detection; 0 when not applicable
  std::unique_ptr<btRigidBody> body_;
  math::Vector3 synced_position_{0, 0, 0};  // pose the body and the transform agreed on
  math::Quaternion synced_rotation_;
  int synced_layer_ = -1;
  rx::Subject<Collision> collision_enter_;
};

}  // namespace physics
