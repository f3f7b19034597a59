// authoring/nav_components.h: navigation in templates.
//
// "NavAgent"         speed, acceleration, angularSpeed (degrees / s), stoppingDistance,
//                    baseOffset (the object's height above the mesh), updateRotation
// "NavWalkable"      marker: this object's colliders (or, without any, its mesh renderer's
//                    triangles) are ground the navigation mesh may cover
// "NavObstacle"      marker: this object's colliders (or, without any, the box around its
//                    mesh renderer) stand in the way
// "LevelNavigation"  on a level's root: builds the level's navigation mesh from the marked
//                    objects below it when it is first activated. agentRadius, agentHeight,
//                    maxClimb, maxSlope (degrees), cellSize, cellHeight
// Markers of inactive objects count too (rooms hidden until reached still shape the paths).
// Registered by RegisterSceneTypes (scene_types.h).
#pragma once

#include "assets/fields.h"
#include "authoring/authored.h"
#include "engine/component.h"
#include "nav/agent.h"
#include "nav/level_nav_mesh.h"
#include "nav/nav_mesh.h"

namespace engine {
class SceneObject;
}

namespace authoring {

class AuthoredNavAgent : public Authored<nav::Agent> {
 public:
  static void Describe(assets::Fields<AuthoredNavAgent>& f);

 protected:
  void Apply() override;

 private:
  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angular_speed_ = 120.0f;
  float stopping_distance_ = 0.0f;
  float base_offset_ = 0.0f;
  bool update_rotation_ = true;
};

// Marks walkable ground for LevelNavigation.
class NavWalkable : public engine::Component {};

// Marks an obstacle for LevelNavigation.
class NavObstacle : public engine::Component {};

// The marked geometry below `root`, in world space.
nav::WalkableGeometry CollectMarkedGeometry(const engine::SceneObject& root,
                                            const nav::NavMeshSettings& settings);

class LevelNavigation : public Authored<nav::LevelNavMesh> {
 public:
  static void Describe(assets::Fields<LevelNavigation>& f);

 protected:
  void Apply() override;
  void OnActivate() override;  // builds once, from the marked objects

 private:
  float agent_radius_ = 0.35f;
  float agent_height_ = 1.8f;
  float max_climb_ = 0.3f;
  float max_slope_ = 40.0f;
  float cell_size_ = 0.1f;
  float cell_height_ = 0.05f;
  bool built_ = false;
};

}  // namespace authoring
