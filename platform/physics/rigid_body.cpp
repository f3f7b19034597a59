/*
 * Wraps a Bullet rigid body as a component and keeps its shape, settings and world membership in
 * step. Colliders attached by the World are gathered by RebuildShape into one Bullet shape, and
 * ApplySettings then pushes mass, flags, gravity, damping and sweep settings onto the body.
 * Changes of shape, mass or kinematic state are made with the body out of the Bullet world, while
 * the other settings are applied in place. Velocities live in the Bullet body itself, so they
 * survive these rebuilds.
 */
#include "physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/transform.h"
#include "logging/log.h"
#include "physics/bullet_bridge.h"
#include "physics/collider.h"
#include "physics/world.h"

namespace physics {

// An empty compound stands in until colliders arrive, so the Bullet body has a valid shape from
// the start. The user pointer and index let contact and ray code get from a Bullet object back to
// this component.
RigidBody::RigidBody() : empty_shape_(std::make_unique<btCompoundShape>()) {
  shape_ = empty_shape_.get();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, shape_, btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(detail::kRigidBodyObject);
  ApplySettings();
}

RigidBody::~RigidBody() {
  // The world holds plain pointers to its bodies, so the body must leave it before it is
  // destroyed.
  if (world_) world_->Remove(*this);
}

void RigidBody::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0) {
    logging::LogError("physics: the mass of '" + Name() + "' must be positive, got " +
                      std::to_string(mass) + "; it stays " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  // Bullet sees the new mass through ApplySettings, which AddToBullet runs before adding the body
  // again.
  ReinsertIntoWorld();
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  RebuildShape();  // mesh colliders are allowed on kinematic bodies only
}

void RigidBody::SetUseGravity(bool use_gravity) {
  use_gravity_ = use_gravity;
  ApplySettings();
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::clamp(drag, 0.0f, 1.0f);
  ApplySettings();
}

void RigidBody::SetAngularDrag(float drag) {
  angular_drag_ = std::clamp(drag, 0.0f, 1.0f);
  ApplySettings();
}

void RigidBody::SetContinuousCollisionDetection(bool continuous) {
  continuous_ = continuous;
  ApplySettings();
}

math::Vector3 RigidBody::Velocity() const {
  return detail::FromBt(body_->getLinearVelocity());
}

void RigidBody::SetVelocity(const math::Vector3& velocity) {
  if (kinematic_) return;
  body_->setLinearVelocity(detail::ToBt(velocity));
  // A sleeping body is not simulated, so without this the new velocity would have no effect until
  // something else woke it.
  body_->activate(true);
}

math::Vector3 RigidBody::AngularVelocity() const {
  return detail::FromBt(body_->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const math::Vector3& velocity) {
  if (kinematic_) return;
  body_->setAngularVelocity(detail::ToBt(velocity));
  body_->activate(true);
}

void RigidBody::AddForce(const math::Vector3& force, ForceKind mode) {
  if (kinematic_) return;
  const btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceKind::Force:
      body_->applyCentralForce(f);
      break;
    case ForceKind::Acceleration:
      // Bullet divides a force by the mass, so multiplying first cancels it: 3 on a body of mass 2
      // becomes a force of 6 and still accelerates it by 3.
      body_->applyCentralForce(f * mass_);
      break;
    case ForceKind::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceKind::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + f);
      break;
  }
  body_->activate(true);
}

bool RigidBody::IsSleeping() const {
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  body_->activate(true);
}

rx::Observable<Collision> RigidBody::FirstCollisionEnter() const {
  return OnCollisionEnter().First();
}

void RigidBody::OnActivate() {
  World* world = World::TryCurrent();
  // A body activated with no current world, or with one of another engine, stays unregistered. A
  // world created later picks up the active bodies of its engine in its constructor.
  if (world && &world->GetEngine() == &Owner().GetEngine()) world->Add(*this);
}

void RigidBody::OnDeactivate() {
  if (world_) world_->Remove(*this);
}

// Sorts the colliders into usable and ignored ones, picks the simplest shape that fits, and swaps
// it in while the body is out of Bullet. World calls this whenever the collider set changes.
void RigidBody::RebuildShape() {
  std::vector<Collider*> parts;
  std::vector<Collider*> ignored;
  for (Collider* c : colliders_) {
    if (!c->shape_) continue;
    if (c->shape_->concave && !kinematic_) {
      // Logged when the collider was not in the previous ignored list, so repeated rebuilds stay
      // quiet. Making the body kinematic empties the list, and going back to dynamic reports the
      // mesh again.
      if (std::find(ignored_.begin(), ignored_.end(), c) == ignored_.end())
        logging::LogError("physics: the mesh collider of '" + c->Name() +
                          "' is ignored by the dynamic rigid body of '" + Name() +
                          "'; mesh colliders move only with kinematic bodies");
      ignored.push_back(c);
      continue;
    }
    parts.push_back(c);
  }
  ignored_ = std::move(ignored);

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = empty_shape_.get();
  float inner_radius = 0.0f;
  bool uses_compound = false;
  // A lone collider on the body's own object with no offset can lend its shape directly. Anything
  // else needs a compound to hold the child poses, and there the inner radius stays 0, which turns
  // sweeping off.
  if (parts.size() == 1 && &parts[0]->Owner() == &Owner() &&
      parts[0]->Center() == math::Vector3::kZero) {
    shape = parts[0]->shape_->shape.get();
    inner_radius = parts[0]->shape_->concave ? 0.0f : parts[0]->shape_->inner_radius;
  } else if (!parts.empty()) {
    // Children sit where they are now, relative to the body's origin.
    const engine::Transform& t = GetTransform();
    const btTransform body_pose = detail::ToBt(t.Position(), t.Rotation());
    // Maps world poses into the body's frame. With the body at (5, 0, 0) unrotated, a collider at
    // (6, 0, 0) becomes a child at (1, 0, 0).
    const btTransform to_local = body_pose.inverse();
    compound = std::make_unique<btCompoundShape>();
    for (Collider* c : parts) {
      math::Vector3 p;
      math::Quaternion q;
      detail::ColliderPose(*c, p, q);
      compound->addChildShape(to_local * detail::ToBt(p, q), c->shape_->shape.get());
    }
    shape = compound.get();
    uses_compound = true;
  }

  // Must come before the shape swap, so that Bullet drops the pairs and contacts it built for the
  // old shape.
  if (in_world_ && world_) world_->RemoveFromBullet(*this);
  body_->setCollisionShape(shape);
  shape_ = shape;
  compound_ = std::move(compound);  // the previous compound is no longer referenced
  parts_ = std::move(parts);
  uses_compound_ = uses_compound;
  inner_radius_ = inner_radius;
  // Tests world_ alone, not in_world_: World::Add relies on this call to put a newly registered
  // body into Bullet.
  if (world_) {
    world_->AddToBullet(*this);  // applies the settings first
  } else {
    ApplySettings();
  }
}

void RigidBody::ReinsertIntoWorld() {
  if (in_world_ && world_) {
    world_->RemoveFromBullet(*this);
    world_->AddToBullet(*this);  // applies the settings in between
  } else {
    ApplySettings();
  }
}

void RigidBody::ApplySettings() {
  int flags = body_->getCollisionFlags();
  flags = kinematic_ ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                     : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  // Meshes need this flag for Bullet to call the contact callback that corrects normals at inner
  // edges.
  const bool mesh = shape_->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
  flags = mesh ? (flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK)
               : (flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body_->setCollisionFlags(flags);

  // Bullet treats mass 0 as immovable, which keeps forces from moving a kinematic body; mass_
  // keeps the real value for a return to dynamic.
  const float mass = kinematic_ ? 0.0f : mass_;
  btVector3 inertia(0, 0, 0);
  // Without parts the inertia stays zero, which Bullet takes as no rotation from torques.
  // RebuildShape therefore updates parts_ before it gets here.
  if (mass > 0 && !parts_.empty()) shape_->calculateLocalInertia(mass, inertia);
  body_->setMassProps(mass, inertia);
  body_->updateInertiaTensor();
  if (kinematic_) {
    // A kinematic body must not fall asleep, or Bullet would stop following its moves. The state
    // has to be forced in both directions because the ordinary setter does not leave
    // DISABLE_DEACTIVATION.
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
    body_->forceActivationState(ACTIVE_TAG);
  }

  // The flag stops Bullet from giving the body the world's gravity when it is added again.
  body_->setFlags(use_gravity_ ? (body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                               : (body_->getFlags() | BT_DISABLE_WORLD_GRAVITY));
  const btVector3 gravity =
      use_gravity_ && world_ ? detail::ToBt(world_->Gravity()) : btVector3(0, 0, 0);
  // Has to follow setMassProps, because Bullet stores gravity as a force computed from the current
  // mass.
  body_->setGravity(gravity);
  body_->setDamping(drag_, angular_drag_);

  if (continuous_ && inner_radius_ > 0) {
    // With an inner radius of 0.5, a step longer than 0.5 is swept with a sphere of radius 0.45. A
    // threshold of 0 switches sweeping off.
    body_->setCcdMotionThreshold(inner_radius_);
    // A sphere a little smaller than the body: the clamped step leaves the body slightly inside
    // the surface, so the next step sees the contact.
    body_->setCcdSweptSphereRadius(inner_radius_ * 0.9f);
  } else {
    body_->setCcdMotionThreshold(0);
    body_->setCcdSweptSphereRadius(0);
  }
  body_->activate(true);
}

}  // namespace physics
