// nav/agent.h: a navigation agent: a behaviour that walks its scene object along the
// navigation mesh of the nearest active LevelNavMesh to a destination, accelerating up to
// its speed and braking to halt within its stopping distance, turning the object towards
// where it walks unless that is switched off. It moves the object in its frame callback.
// Gameplay code (the player's walk between rooms) sets destinations and reads progress.
//
// When values are valid:
// - SetDestination plans the whole path at once, so RemainingDistance() and Stopped() are
//   valid as soon as it returns true; each frame callback of the agent updates them after it
//   moves. Without a path the remaining distance is 0.
// - The agent reports Stopped() when it has arrived (remaining distance within the stopping
//   distance); a new destination clears it. Code may also set it to hold the agent in place.
// - Moving the object's transform from outside places the agent there (and replans to its
//   destination); an object spawned somewhere starts from there.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "math/vector3.h"

namespace nav {

class LevelNavMesh;

class Agent : public engine::Behaviour {
 public:
  Agent();
  ~Agent() override;

  float Speed() const { return speed_; }
  void SetSpeed(float speed);  // top speed, distance / s; default 3.5
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);  // distance / s²; default 8
  float AngularSpeed() const { return angular_speed_; }
  void SetAngularSpeed(float degrees_per_second);  // default 120
  float StoppingDistance() const { return stopping_distance_; }
  void SetStoppingDistance(float distance);  // default 0
  float BaseOffset() const { return base_offset_; }
  void SetBaseOffset(float offset) { base_offset_ = offset; }  // object height above the mesh
  bool UpdateRotation() const { return update_rotation_; }
  void SetUpdateRotation(bool update) { update_rotation_ = update; }  // default true

  // Plans a path to the mesh point nearest `point`; false (nothing changes) when the agent or
  // the point is not on a navigation mesh. An unreachable point gives a path to the reachable
  // point closest to it.
  bool SetDestination(const math::Vector3& point);
  const math::Vector3& Destination() const { return destination_; }  // on the mesh
  bool HasPath() const { return has_path_; }
  bool PathComplete() const { return path_complete_; }  // the path ends at the destination
  // Length of the rest of the path along its corners (see the header comment for validity).
  float RemainingDistance() const { return remaining_distance_; }
  bool Stopped() const { return stopped_; }
  void SetStopped(bool stopped);
  void ResetPath();  // forgets the path; the agent stands
  // Places the agent (and its object) at the mesh point nearest `point`; the path is dropped.
  // False when no mesh is near the point (the object is moved there all the same).
  bool Warp(const math::Vector3& point);
  math::Vector3 Velocity() const { return velocity_; }
  bool IsOnNavMesh() const;

 protected:
  void OnFrame() override;

 private:
  struct Walk;  // the Detour side: the path corridor and the mesh it belongs to

  bool Bind();  // finds the level mesh under the agent; places the corridor at the object
  void Replan();
  void UpdateRemaining();
  void Arrive();
  void WritePosition(const math::Vector3& on_mesh);

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angular_speed_ = 120.0f;
  float stopping_distance_ = 0.0f;
  float base_offset_ = 0.0f;
  bool update_rotation_ = true;

  std::unique_ptr<Walk> walk_;
  engine::Ref<LevelNavMesh> level_;
  int level_generation_ = -1;
  math::Vector3 written_position_{0, 0, 0};  // the object's position the agent last set
  bool placed_ = false;                      // the corridor holds the agent's position
  bool has_path_ = false;
  bool path_complete_ = false;
  bool stopped_ = false;
  math::Vector3 destination_{0, 0, 0};
  float remaining_distance_ = 0.0f;
  float current_speed_ = 0.0f;
  math::Vector3 velocity_{0, 0, 0};
};

}  // namespace nav
