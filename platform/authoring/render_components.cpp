/*
 * Carries template values into the renderers, lights, cameras and particle systems that draw a
 * scene. Describe binds template keys to members, some of them nested records, and Apply writes
 * them to the render base class. Meshes come from SceneAssets and materials from MakeMaterial,
 * built anew for each slot. Two settings reach past the component itself: a light may replace the
 * ambient light, and a main camera tags its object.
 */
#include "authoring/render_components.h"

#include <cstdint>

#include "authoring/scene_assets.h"
#include "engine/scene_object.h"
#include "logging/log.h"
#include "render/ambient_lighting.h"
#include "render/material.h"
#include "render/mesh.h"

namespace authoring {

void AuthoredMeshRenderer::Describe(assets::Fields<AuthoredMeshRenderer>& f) {
  f.Add("mesh", &AuthoredMeshRenderer::mesh_)
      .Add("material", &AuthoredMeshRenderer::material_)
      .Add("materials", &AuthoredMeshRenderer::materials_)
      .Add("sortingOrder", &AuthoredMeshRenderer::sorting_order_);
}

void AuthoredMeshRenderer::Apply() {
  SetSortingOrder(sorting_order_);
  // An empty name keeps whatever mesh the renderer already has, while a name that fails to load is
  // logged and sets a null mesh.
  if (!mesh_.empty()) {
    std::string problem;
    auto mesh = SceneAssets::Mesh(mesh_, &problem);
    if (!mesh) logging::LogError("authoring: mesh renderer '" + Name() + "': " + problem);
    SetMesh(std::move(mesh));
  }
  // Read after SetMesh, so the count belongs to the new mesh. Without a mesh there is still one
  // slot, which keeps the authored material on the renderer.
  const int submeshes = GetMesh() ? GetMesh()->SubMeshCount() : 1;
  std::vector<std::shared_ptr<render::Material>> slots;
  for (int i = 0; i < submeshes; ++i) {
    // Slots beyond the list repeat its last entry: three sub-meshes with materials {A, B} get A,
    // B, B. An empty list gives every slot `material_`, and entries beyond the sub-mesh count go
    // unused.
    const bool own = i < static_cast<int>(materials_.size());
    const MaterialSpec& spec = own ? materials_[static_cast<std::size_t>(i)]
                                   : (materials_.empty() ? material_ : materials_.back());
    // One material per slot and renderer: colour-scheme code tints a renderer's own material.
    slots.push_back(MakeMaterial(spec, Name(), Name()));
  }
  SetSharedMaterials(std::move(slots));
}

void AuthoredLight::Describe(assets::Fields<AuthoredLight>& f) {
  f.Add("color", &AuthoredLight::color_)
      .Add("intensity", &AuthoredLight::intensity_)
      .Add("ambientColor", &AuthoredLight::ambient_color_);
}

void AuthoredLight::Apply() {
  SetColor(color_);
  SetIntensity(intensity_);
  // Alpha serves only as a switch here: the default of 0 leaves the ambient light untouched. The
  // setting is shared, not per light, so when several lights author one, the last to apply wins.
  if (ambient_color_.a > 0) render::AmbientLighting::SetAmbientLight(ambient_color_);
}

void AuthoredCamera::Describe(assets::Fields<AuthoredCamera>& f) {
  f.Add("main", &AuthoredCamera::main_)
      .Add("fieldOfView", &AuthoredCamera::field_of_view_)
      .Add("nearClip", &AuthoredCamera::near_clip_)
      .Add("farClip", &AuthoredCamera::far_clip_)
      .Add("clearColor", &AuthoredCamera::clear_color_)
      .Add("depth", &AuthoredCamera::depth_)
      .Add("hiddenLayers", &AuthoredCamera::hidden_layers_);
}

void AuthoredCamera::Apply() {
  if (main_) Owner().SetTag("MainCamera");
  SetFieldOfView(field_of_view_);
  SetNearClipPlane(near_clip_);
  SetFarClipPlane(far_clip_);
  SetBackgroundColor(clear_color_);
  SetDepth(depth_);
  // Starts with all 32 layers drawn and clears one bit for each hidden layer: {0, 5} clears 0x21
  // and leaves 0xFFFFFFDE.
  std::uint32_t mask = 0xFFFFFFFFu;
  for (int layer : hidden_layers_) {
    // The range check has to come before the shift, as shifting a 32-bit value by a negative
    // amount or by 32 and more is undefined.
    if (layer < 0 || layer > 31) {
      logging::LogError("authoring: camera '" + Name() + "': no layer " + std::to_string(layer) +
                        " (0 to 31)");
      continue;
    }
    mask &= ~(1u << layer);
  }
  SetCullingMask(mask);
}

void ParticleMainSpec::Describe(assets::Fields<ParticleMainSpec>& f) {
  f.Add("duration", &ParticleMainSpec::duration)
      .Add("looping", &ParticleMainSpec::looping)
      .Add("startLifetime", &ParticleMainSpec::startLifetime)
      .Add("startSpeed", &ParticleMainSpec::startSpeed)
      .Add("startSize", &ParticleMainSpec::startSize)
      .Add("startColor", &ParticleMainSpec::startColor)
      .Add("gravityModifier", &ParticleMainSpec::gravityModifier)
      .Add("maxParticles", &ParticleMainSpec::maxParticles)
      .Add("playOnAwake", &ParticleMainSpec::playOnAwake)
      .Add("worldSpace", &ParticleMainSpec::worldSpace);
}

AuthoredParticleSystem::AuthoredParticleSystem() {
  // Set in the constructor so that it acts as a default: a template that names no shader gets
  // Particle, and one that does overwrites it.
  material_.shader = ShaderKind::Particle;
}

void AuthoredParticleSystem::Describe(assets::Fields<AuthoredParticleSystem>& f) {
  f.Add("main", &AuthoredParticleSystem::main_)
      .Add("emission", &AuthoredParticleSystem::emission_)
      .Add("shape", &AuthoredParticleSystem::shape_)
      .Add("overLifetime", &AuthoredParticleSystem::over_lifetime_)
      .Add("material", &AuthoredParticleSystem::material_)
      .Add("seed", &AuthoredParticleSystem::seed_);
}

void AuthoredParticleSystem::Apply() {
  // A reference into the base system's own settings, so the assignments below take effect
  // directly, with no setter call to finish them.
  auto& m = Main();
  m.duration = main_.duration;
  m.looping = main_.looping;
  m.start_lifetime = {main_.startLifetime.min, main_.startLifetime.max};
  m.start_speed = {main_.startSpeed.min, main_.startSpeed.max};
  m.start_size = {main_.startSize.min, main_.startSize.max};
  m.start_color = main_.startColor;
  m.gravity_modifier = main_.gravityModifier;
  m.max_particles = main_.maxParticles;
  m.play_on_awake = main_.playOnAwake;
  m.simulation_space =
      main_.worldSpace ? render::SimulationSpace::World : render::SimulationSpace::Local;
  Emission().enabled = true;
  Emission().rate_over_time = emission_.rateOverTime;
  // Emptied first so that applying again replaces the bursts instead of adding the same ones a
  // second time.
  Emission().bursts.clear();
  for (const auto& b : emission_.bursts) Emission().bursts.push_back({b.time, b.count});
  Shape().shape = shape_.shape;
  Shape().radius = shape_.radius;
  Shape().angle = shape_.angle;
  OverLifetime().end_size = over_lifetime_.endSize;
  OverLifetime().end_alpha = over_lifetime_.endAlpha;
  // Zero means no authored seed and leaves the system's own. The cast wraps negative numbers, so
  // -1 becomes 4294967295 and still gives a fixed seed.
  if (seed_ != 0) SetRandomSeed(static_cast<std::uint32_t>(seed_));
  // Without a texture of its own the system keeps the soft round dot it draws by default.
  if (material_.texture.IsSet() || material_.shader != ShaderKind::Particle)
    SetSharedMaterial(MakeMaterial(material_, Name(), Name()));
}

}  // namespace authoring
