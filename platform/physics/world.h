// physics/world.h: the physics world of one engine (Bullet underneath). The app and tests
// create one after the engine; either may end first. The current world is the newest world
// still alive. It joins the engine's loop through phase hooks, once per fixed step:
//   PhysicsSimulation: transforms are pushed to physics (kinematic bodies follow their
//     transforms, moved static colliders and teleported dynamic bodies are updated, layer
//     changes applied), the world advances one fixed step, dynamic bodies write their poses
//     to their transforms, and the collisions that began are collected;
//   CollisionEvents: each rigid body's collision-enter stream gets its collisions of the step.
// Queries (Raycast) push transform changes first, so they see objects where they are drawn;
// the push is skipped while no transform, parent or layer changed since the last one
// (engine::Transform::PlacementVersion), so many rays in a frame cost one push at most.
// Colliders and rigid bodies register themselves; see collider.h and rigid_body.h.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "math/vector3.h"
#include "physics/collision.h"
#include "physics/layers.h"

class btCollisionWorld;

namespace physics {

class Collider;
class RigidBody;
class CharacterController;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class World {
 public:
  // Becomes the current world of `engine` and picks up its active colliders and bodies.
  explicit World(engine::Engine& engine = engine::Engine::Current());
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();  // the world alive now; throws std::logic_error when there is none
  static World* TryCurrent();

  engine::Engine& GetEngine() const { return engine_; }
  math::Vector3 Gravity() const;  // default (0, -9.81, 0)
  void SetGravity(const math::Vector3& gravity);

  // The closest collider of a layer in `layer_mask` along the ray, within max_distance.
  // A zero direction hits nothing.
  std::optional<RaycastHit> Raycast(const math::Vector3& origin, const math::Vector3& direction,
                                    float max_distance = kInfinity,
                                    std::uint32_t layer_mask = kAllLayers);
  // Pushes transform changes to physics now (queries and steps do it themselves).
  void SyncTransforms();

  std::size_t ColliderCount() const;  // registered colliders
  std::size_t BodyCount() const;      // registered rigid bodies

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CharacterController;
  struct Impl;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Resolve(Collider& collider);  // attaches to the right body or makes it static
  void InsertStatic(Collider& collider);
  void RemoveStatic(Collider& collider);
  void AddToBullet(RigidBody& body);
  void RemoveFromBullet(RigidBody& body);
  void ForgetContacts(const Collider& collider);
  void CollectContacts();
  btCollisionWorld& Bullet();
  void ColliderShapeChanged(Collider& collider);
  void Step(float dt);
  void DeliverCollisionEvents();

  engine::Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

// Raycast on the current world; no hit when there is no world.
std::optional<RaycastHit> Raycast(const math::Vector3& origin, const math::Vector3& direction,
                                  float max_distance = kInfinity,
                                  std::uint32_t layer_mask = kAllLayers);

}  // namespace physics
