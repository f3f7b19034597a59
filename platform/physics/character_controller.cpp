/*
 * Moves a capsule by sweeping it through the Bullet world and sliding it along what it meets. The
 * setters store a dimension and report the change; BuildShape turns the dimensions into the
 * capsule that Move sweeps, with SweepCallback choosing what counts as an obstacle. The sweep
 * follows the shape's centre, so Move ends by converting that back to an object position and
 * updating the collision object.
 */
#include "physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/transform.h"
#include "physics/bullet_bridge.h"
#include "physics/layers.h"
#include "physics/world.h"

namespace physics {
namespace {

// Gap kept between the capsule and what it stops at, so the next sweep does not start inside.
constexpr float kSkin = 0.005f;
constexpr int kSlideIterations = 4;

// Zero passes, NaN and infinity do not. The setters call this before storing, so a rejected value
// leaves the controller as it was.
void CheckLength(float value, const char* what) {
  if (!std::isfinite(value) || value < 0)
    throw std::invalid_argument(std::string("physics: a character controller's ") + what +
                                " must be finite and not negative, got " + std::to_string(value));
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* me,
                std::uint32_t mask)
      : ClosestConvexResultCallback(from, to), self(me), layer_mask(mask), motion(to - from) {}
  // Replaces Bullet's two-way filter: only the other object's group bits are tested against the
  // mask. The capsule's own object is in the world during the sweep and would otherwise block it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == self) return false;
    return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layer_mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normal_in_world) override {
    const btVector3 n =
        normal_in_world
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Returning without calling the base leaves the closest fraction untouched, so the sweep goes
    // on past this surface. Motion exactly along a surface (dot 0) is let through too, which is
    // what allows sliding over a floor.
    if (n.dot(motion) >= 0) return 1;  // moving away from it: no obstacle
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
  }
  const btCollisionObject* self;
  std::uint32_t layer_mask;
  btVector3 motion;
};

}  // namespace

void CharacterController::SetRadius(float radius) {
  CheckLength(radius, "radius");
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  CheckLength(height, "height");
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) {
  slope_limit_ = std::clamp(degrees, 0.0f, 90.0f);
}

std::unique_ptr<detail::ColliderShape> CharacterController::BuildShape(
    const math::Vector3& scale) const {
  auto out = std::make_unique<detail::ColliderShape>();
  const float r = radius_ * std::max(scale.x, scale.z);
  // Bullet's capsule height excludes the end caps: radius 0.5 and height 2 give 1. A height below
  // two radii gives 0, a sphere.
  out->shape = std::make_unique<btCapsuleShape>(r, std::max(height_ * scale.y - 2 * r, 0.0f));
  out->inner_radius = r;
  return out;
}

std::uint32_t CharacterController::Move(const math::Vector3& motion) {
  engine::Transform& t = GetTransform();
  last_flags_ = kTouchedNothing;
  if (!world_ || !static_in_world_) {
    t.SetPosition(t.Position() + motion);
    return last_flags_;
  }
  world_->SyncTransforms();
  btCollisionWorld& bullet = world_->Bullet();
  auto* shape = static_cast<btConvexShape*>(shape_->shape.get());
  const float ground_cos = std::cos(slope_limit_ * 3.14159265f / 180.0f);
  const std::uint32_t mask = Layers::CollisionMask(Owner().Layer());

  // This is the centre of the shape, not the object's origin.
  math::Vector3 position = synced_position_;
  const btQuaternion rotation = detail::ToBt(synced_rotation_);
  math::Vector3 remaining = motion;
  // Each pass handles one obstacle; motion left after the last pass is dropped.
  for (int i = 0; i < kSlideIterations && remaining.SqrMagnitude() > 1e-12f; ++i) {
    const btVector3 from = detail::ToBt(position);
    const btVector3 to = detail::ToBt(position + remaining);
    SweepCallback callback(from, to, static_object_.get(), mask);
    bullet.convexSweepTest(shape, btTransform(rotation, from), btTransform(rotation, to), callback);
    if (!callback.hasHit()) {
      position += remaining;
      break;
    }
    const float length = remaining.Magnitude();
    // A 1 m motion hitting at fraction 0.5 travels 0.495 m. The clamp keeps a capsule already
    // within the skin from being moved backwards.
    const float travel = std::max(length * callback.m_closestHitFraction - kSkin, 0.0f);
    position += remaining * (travel / length);
    math::Vector3 n = detail::FromBt(callback.m_hitNormalWorld).Normalized();
    if (n.y >= ground_cos) {
      last_flags_ |= kTouchedGround;
    } else if (n.y <= -ground_cos) {
      last_flags_ |= kTouchedCeiling;
    } else {
      last_flags_ |= kTouchedSide;
    }
    // Slide: keep only the part of the rest of the motion along the surface.
    remaining = remaining * (1.0f - travel / length);
    remaining -= n * math::Vector3::Dot(remaining, n);
  }

  // Place the object so that its shape lands on `position`.
  t.SetPosition(position -
                (detail::FromBt(rotation) * math::Vector3::Scale(t.LossyScale(), Center())));
  // The pose is read back from the transform, and the box is updated at once so that later queries
  // find the capsule in its new place.
  detail::ColliderPose(*this, synced_position_, synced_rotation_);
  static_object_->setWorldTransform(detail::ToBt(synced_position_, synced_rotation_));
  bullet.updateSingleAabb(static_object_.get());
  return last_flags_;
}

}  // namespace physics
