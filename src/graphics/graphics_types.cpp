/*
 * Fills a registry with the graphics module's records and components, each under a fixed name,
 * leaving the quality enums and records to RegisterQualityConfigTypes.
 */
#include "graphics/graphics_types.h"

#include "graphics/image_effects.h"
#include "graphics/quality_config.h"
#include "graphics/quality_dependent.h"
#include "graphics/quality_manager.h"
#include "graphics/render_to_texture.h"
#include "graphics/screenshot.h"
#include "graphics/shader_variants_asset.h"
#include "graphics/shaders_warm_up_helper.h"

namespace Tidewell::GameGraphics {

// Works only on the registry passed in and keeps no state of its own.
void RegisterGraphicsTypes(assets::Registry& registry) {
  RegisterQualityConfigTypes(registry);
  registry.RegisterRecord<ShaderVariantEntry>("ShaderVariantEntry");
  registry.RegisterRecord<ShaderVariantsAsset>("ShaderVariantsAsset");
  registry.RegisterComponent<QualityManager>("QualityManager");
  registry.RegisterComponent<MShadersWarmUpHelper>("MShadersWarmUpHelper");
  // The leading :: is needed because this component and the three after it are declared outside
  // any namespace.
  registry.RegisterComponent<::QualityDependent>("QualityDependent");
  registry.RegisterComponent<::ImageEffects>("ImageEffects");
  registry.RegisterComponent<::RenderToTexture>("RenderToTexture");
  registry.RegisterComponent<::Screenshot>("Screenshot");
}

}  // namespace Tidewell::GameGraphics
