/*
 * Builds a render material from a template's description. The shader and colour come first, then
 * the optional texture, then the blending state, and last the draw queue, where the later setting
 * wins.
 */
#include "authoring/material_spec.h"

#include "authoring/scene_assets.h"
#include "logging/log.h"
#include "render/material.h"
#include "render/pipeline_state.h"
#include "render/shader.h"
#include "render/texture.h"

namespace authoring {

const char* ShaderName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit:
      return "Lit";
    case ShaderKind::Unlit:
      return "Unlit";
    case ShaderKind::Paintable:
      return "Paintable";
    case ShaderKind::Particle:
      return "Particle";
  }
  // Reached only by a value outside the enumeration.
  return "Lit";
}

std::shared_ptr<render::Material> MakeMaterial(const MaterialSpec& spec, const std::string& name,
                                               const std::string& owner) {
  auto material = render::Material::Create(ShaderName(spec.shader), name);
  material->SetColor(spec.color);
  if (spec.texture.IsSet()) {
    std::string problem;
    if (auto texture = SceneAssets::Texture(spec.texture.id, &problem))
      material->SetMainTexture(texture);
    else
      logging::LogError("authoring: '" + owner + "': texture " + spec.texture.id + ": " + problem);
  }
  if (spec.transparent && spec.shader != ShaderKind::Particle) {
    // The particle shader blends already; the others keep alpha only with these switches.
    if (spec.shader != ShaderKind::Unlit) material->EnableKeyword("_ALPHABLEND_ON");
    // With these factors a colour of alpha 0.25 contributes a quarter of itself and keeps three
    // quarters of what is behind it. Depth writes are off so that the surface does not hide things
    // drawn after it.
    material->SetFloat("_SrcBlend", static_cast<float>(render::BlendFactor::SrcAlpha));
    material->SetFloat("_DstBlend", static_cast<float>(render::BlendFactor::OneMinusSrcAlpha));
    material->SetFloat("_ZWrite", 0);
    material->SetRenderQueue(render::kTransparentQueue);
  }
  // Must follow the transparent block, so that an explicit queue replaces the transparent one.
  // Zero counts as explicit; any negative value keeps the queue already chosen.
  if (spec.renderQueue >= 0) material->SetRenderQueue(spec.renderQueue);
  return material;
}

}  // namespace authoring
