// physics/character_controller.h: a kinematic capsule for characters that gameplay code moves
// itself (the player). It is a collider of its own (never part of a rigid body): dynamic
// bodies collide with it and rays hit it, and Move() slides it along whatever it meets
// instead of pushing into it. Navigation geometry leaves it out.
#pragma once

#include <cstdint>

#include "physics/collider.h"

namespace physics {

// What a Move() touched, as bits.
enum ContactSides : std::uint32_t {
  kTouchedNothing = 0,
  kTouchedSide = 1,     // a surface facing sideways
  kTouchedCeiling = 2,  // a ceiling
  kTouchedGround = 4,   // the ground
};

class CharacterController : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);             // default 0.5
  float Height() const { return height_; }  // total height, end caps included
  void SetHeight(float height);             // default 2
  // Ground steeper than this (degrees from horizontal) counts as a side.
  float SlopeLimit() const { return slope_limit_; }
  void SetSlopeLimit(float degrees);  // default 45

  // Moves the object by `motion` (world space), stopping at colliders of layers its layer
  // collides with and sliding along them. Outside a physics world it moves freely.
  // Returns the ContactSides of the surfaces touched.
  std::uint32_t Move(const math::Vector3& motion);
  bool IsGrounded() const { return (last_flags_ & kTouchedGround) != 0; }  // after the last Move
  std::uint32_t LastContactSides() const { return last_flags_; }

 protected:
  std::unique_ptr<detail::ColliderShape> BuildShape(const math::Vector3& scale) const override;
  bool JoinsRigidBodies() const override { return false; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slope_limit_ = 45.0f;
  std::uint32_t last_flags_ = kTouchedNothing;
};

}  // namespace physics
