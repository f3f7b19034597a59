// authoring/render_components.h: the drawing components of templates.
//
// "MeshRenderer"  mesh: "Cube" | "Sphere" | "Cylinder" | "Plane" | "Capsule" | "Torus" |
//                       "Quad" | an OBJ asset id ("meshes/table.obj")
//                 material: MaterialSpec, used for every sub-mesh
//                 materials: [MaterialSpec...], one per sub-mesh (replaces "material")
//                 sortingOrder: int, order among draws of one queue
// "Light"         a directional light along the object's forward axis
//                 color, intensity; ambientColor: the scene's ambient light (alpha 0 keeps it)
// "Camera"        main: bool (tagged "MainCamera", what gameplay aims with), fieldOfView
//                 (vertical degrees), nearClip, farClip, clearColor, depth,
//                 hiddenLayers: [layers] it does not draw
// "ParticleSystem" main: {duration, looping, startLifetime, startSpeed, startSize (each
//                 {"min", "max"}), startColor, gravityModifier, maxParticles, playOnAwake,
//                 worldSpace}, emission: {rateOverTime, bursts: [{time, count}]},
//                 shape: {shape: "Point" | "Sphere" | "Cone", radius, angle},
//                 overLifetime: {endSize, endAlpha}, material: MaterialSpec (shader
//                 "Particle" unless given; without a texture the soft default dot),
//                 seed: int (0 keeps the system's own repeatable seed)
// Registered by RegisterSceneTypes (scene_types.h).
#pragma once

#include <string>
#include <vector>

#include "assets/fields.h"
#include "authoring/authored.h"
#include "authoring/material_spec.h"
#include "math/color.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"

namespace authoring {

class AuthoredMeshRenderer : public Authored<render::MeshRenderer> {
 public:
  static void Describe(assets::Fields<AuthoredMeshRenderer>& f);

 protected:
  void Apply() override;

 private:
  std::string mesh_;
  MaterialSpec material_;
  std::vector<MaterialSpec> materials_;
  int sorting_order_ = 0;
};

class AuthoredLight : public Authored<render::Light> {
 public:
  static void Describe(assets::Fields<AuthoredLight>& f);

 protected:
  void Apply() override;

 private:
  math::Color color_ = math::Color::kWhite;
  float intensity_ = 1.0f;
  math::Color ambient_color_{0, 0, 0, 0};
};

class AuthoredCamera : public Authored<render::Camera> {
 public:
  static void Describe(assets::Fields<AuthoredCamera>& f);

 protected:
  void Apply() override;

 private:
  bool main_ = false;
  float field_of_view_ = 60.0f;
  float near_clip_ = 0.1f;
  float far_clip_ = 200.0f;
  math::Color clear_color_{0.19f, 0.30f, 0.47f, 1.0f};
  float depth_ = 0.0f;
  std::vector<int> hidden_layers_;
};

// A value drawn uniformly between min and max for each particle.
struct RangeSpec {
  float min = 0.0f;
  float max = 0.0f;
  static void Describe(assets::Fields<RangeSpec>& f) {
    f.Add("min", &RangeSpec::min).Add("max", &RangeSpec::max);
  }
};

struct ParticleMainSpec {
  float duration = 1.0f;
  bool looping = false;
  RangeSpec startLifetime{0.5f, 0.5f};
  RangeSpec startSpeed{2.0f, 2.0f};
  RangeSpec startSize{0.2f, 0.2f};
  math::Color startColor = math::Color::kWhite;
  float gravityModifier = 0.0f;
  int maxParticles = 200;
  bool playOnAwake = true;
  bool worldSpace = true;
  static void Describe(assets::Fields<ParticleMainSpec>& f);
};

struct ParticleBurstSpec {
  float time = 0.0f;
  int count = 10;
  static void Describe(assets::Fields<ParticleBurstSpec>& f) {
    f.Add("time", &ParticleBurstSpec::time).Add("count", &ParticleBurstSpec::count);
  }
};

struct ParticleEmissionSpec {
  float rateOverTime = 0.0f;
  std::vector<ParticleBurstSpec> bursts;
  static void Describe(assets::Fields<ParticleEmissionSpec>& f) {
    f.Add("rateOverTime", &ParticleEmissionSpec::rateOverTime)
        .Add("bursts", &ParticleEmissionSpec::bursts);
  }
};

struct ParticleShapeSpec {
  render::ParticleShape shape = render::ParticleShape::Sphere;
  float radius = 0.1f;
  float angle = 25.0f;
  static void Describe(assets::Fields<ParticleShapeSpec>& f) {
    f.Add("shape", &ParticleShapeSpec::shape)
        .Add("radius", &ParticleShapeSpec::radius)
        .Add("angle", &ParticleShapeSpec::angle);
  }
};

struct ParticleLifetimeSpec {
  float endSize = 1.0f;
  float endAlpha = 1.0f;
  static void Describe(assets::Fields<ParticleLifetimeSpec>& f) {
    f.Add("endSize", &ParticleLifetimeSpec::endSize)
        .Add("endAlpha", &ParticleLifetimeSpec::endAlpha);
  }
};

class AuthoredParticleSystem : public Authored<render::ParticleSystem> {
 public:
  AuthoredParticleSystem();
  static void Describe(assets::Fields<AuthoredParticleSystem>& f);

 protected:
  void Apply() override;

 private:
  ParticleMainSpec main_;
  ParticleEmissionSpec emission_;
  ParticleShapeSpec shape_;
  ParticleLifetimeSpec over_lifetime_;
  MaterialSpec material_;
  int seed_ = 0;  // 0: the system's own repeatable seed
};

}  // namespace authoring
