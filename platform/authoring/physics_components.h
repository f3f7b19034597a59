// authoring/physics_components.h: the physics components of templates.
//
// "BoxCollider"     size: [x, y, z] full edges (local, scales with the object), center
// "SphereCollider"  radius, center
// "MeshCollider"    mesh: "" for the mesh of the object's mesh renderer, else a primitive
//                   name or OBJ asset id (see MeshRenderer); static or kinematic only
// "RigidBody"       mass, useGravity, isKinematic, continuousCollision (swept, for small
//                   fast bodies), drag, angularDrag
// "PhysicsLayer"    layer: the object's layer 0..31 (-1 keeps the template's "layer");
//                   ignores: [layers] this layer passes through (process-wide matrix)
// Registered by RegisterSceneTypes (scene_types.h).
#pragma once

#include <string>
#include <vector>

#include "assets/fields.h"
#include "authoring/authored.h"
#include "engine/behaviour.h"
#include "math/vector3.h"
#include "physics/mesh_collider.h"
#include "physics/primitive_colliders.h"
#include "physics/rigid_body.h"

namespace authoring {

class AuthoredBoxCollider : public Authored<physics::BoxCollider> {
 public:
  static void Describe(assets::Fields<AuthoredBoxCollider>& f);

 protected:
  void Apply() override;

 private:
  math::Vector3 size_{1, 1, 1};
  math::Vector3 center_{0, 0, 0};
};

class AuthoredSphereCollider : public Authored<physics::SphereCollider> {
 public:
  static void Describe(assets::Fields<AuthoredSphereCollider>& f);

 protected:
  void Apply() override;

 private:
  float radius_ = 0.5f;
  math::Vector3 center_{0, 0, 0};
};

class AuthoredMeshCollider : public Authored<physics::MeshCollider> {
 public:
  static void Describe(assets::Fields<AuthoredMeshCollider>& f);

 protected:
  void Apply() override;

 private:
  std::string mesh_;
};

class AuthoredRigidBody : public Authored<physics::RigidBody> {
 public:
  static void Describe(assets::Fields<AuthoredRigidBody>& f);

 protected:
  void Apply() override;

 private:
  float mass_ = 1.0f;
  bool use_gravity_ = true;
  bool is_kinematic_ = false;
  bool continuous_ = true;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
};

class PhysicsLayer : public Authored<engine::Behaviour> {
 public:
  static void Describe(assets::Fields<PhysicsLayer>& f);

 protected:
  void Apply() override;

 private:
  int layer_ = -1;
  std::vector<int> ignores_;
};

}  // namespace authoring
