/*
 * Ties a collider to the physics world: activation joins it, deactivation or destruction leaves
 * it, and changed settings are reported to it. The functions in `detail` derive the shape's world
 * pose and scale from the object's transform.
 */
#include "physics/collider.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/transform.h"
#include "physics/bullet_bridge.h"
#include "physics/world.h"

namespace physics {

Collider::Collider() = default;

Collider::~Collider() {
  // Normally the deactivation has already left the world; this covers a world that outlived
  // a component freed without callbacks.
  if (world_) world_->Remove(*this);
}

void Collider::SetCenter(const math::Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::OnActivate() {
  World* world = World::TryCurrent();
  // A current world that belongs to another engine is ignored.
  if (world && &world->GetEngine() == &Owner().GetEngine()) world->Add(*this);
}

void Collider::OnDeactivate() {
  if (world_) world_->Remove(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderShapeChanged(*this);
}

namespace detail {

void ColliderPose(const Collider& collider, math::Vector3& position, math::Quaternion& rotation) {
  const engine::Transform& t = collider.GetTransform();
  rotation = t.Rotation();
  // The centre is scaled with its sign, then rotated: centre x 0.5 at scale -2 lies 1 unit along
  // the object's negative x axis.
  position = t.Position() + rotation * math::Vector3::Scale(t.LossyScale(), collider.Center());
}

math::Vector3 ColliderScale(const Collider& collider) {
  const math::Vector3 s = collider.GetTransform().LossyScale();
  return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

}  // namespace detail
}  // namespace physics
