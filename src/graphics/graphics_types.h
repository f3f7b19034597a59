// graphics/graphics_types.h: makes the graphics module's components and records known to
// templates and configuration files, so the production scene can hold the quality manager,
// the shader warm-up helper and the rendering tools with their fields. The start-up calls it
// once with the main registry; tests call it with their own.
#pragma once

#include "assets/registry.h"

namespace Tidewell::GameGraphics {

// The quality configuration types (RegisterQualityConfigTypes), the shader variant list and
// the components QualityManager, QualityDependent, MShadersWarmUpHelper, ImageEffects,
// RenderToTexture and Screenshot.
void RegisterGraphicsTypes(assets::Registry& registry);

}  // namespace Tidewell::GameGraphics
