/*
 * Applies a scheme's colour to the owner object: to its decal, to the chosen material slots of its
 * mesh renderer and to its particle system's start colour, each only if that component is present.
 * OnInfoEnable must have obtained the configuration first; before that, SetColorScheme returns
 * without effect and does not remember the request.
 */
#include "game/infos/color_scheme_info.h"

#include <string>

#include "async/cancellation.h"
#include "async/first_value.h"
#include "authoring/scene_assets.h"
#include "engine/scene_object.h"
#include "frame/app.h"
#include "frame/tidewell_log.h"
#include "paint/paint_decal.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"

namespace Tidewell::Playkit::Infos {

using Utils::TidewellLog;

async::Task<> ColorSchemeInfo::OnInfoEnable() {
  // Pooled objects enable at every spawn: after the first there is nothing to wait for.
  if (!_config)
    _config = co_await async::First(App::Common().ResolveAsync<Managers::CConfig>(),
                                    async::CancelWith(LifetimeDisposables));
}

void ColorSchemeInfo::SetColorScheme(int schemeId) {
  if (!_config) return;
  const auto& color = _config->Color();
  // An unknown id is logged and leaves the object's present colours untouched.
  if (schemeId < 0 || schemeId >= static_cast<int>(color.colorSchemes.size())) {
    TidewellLog::LogErrorFormat("[ColorSchemeInfo] there is no colour scheme {0} ({1})", schemeId,
                                Owner().Name());
    return;
  }
  const math::Color c = color.colorSchemes[static_cast<std::size_t>(schemeId)].color;
  if (auto* decal = GetComponent<paint::PaintDecal>()) {
    decal->SetColor(c);
    if (color.paintTexture.IsSet()) {
      // Pooled balls colour again at every spawn: the shape is looked up once per asset.
      if (_shapeOf != &color) {
        std::string problem;
        _shape = authoring::SceneAssets::Shape(color.paintTexture.id, &problem);
        // The asset is remembered even when the lookup fails, so a missing shape is logged once
        // and not at every spawn; the decal then gets the colour but keeps its texture.
        _shapeOf = &color;
        if (!_shape)
          TidewellLog::LogErrorFormat("[ColorSchemeInfo] decal shape {0}: {1}",
                                      color.paintTexture.id, problem);
      }
      if (_shape) decal->SetTexture(_shape);
    }
  }
  if (auto* renderer = GetComponent<render::MeshRenderer>()) {
    // A lone slot 0 is served by the single material without fetching the list. For other slot
    // lists, a slot that is out of range or has no material is skipped.
    if (_slots.size() == 1 && _slots[0] == 0) {
      if (auto material = renderer->Material()) material->SetColor("_Color", c);
    } else {
      auto materials = renderer->Materials();
      for (int slot : _slots)
        if (slot >= 0 && slot < static_cast<int>(materials.size()) && materials[slot])
          materials[static_cast<std::size_t>(slot)]->SetColor("_Color", c);
    }
  }
  if (auto* particles = GetComponent<render::ParticleSystem>()) particles->Main().start_color = c;
}

}  // namespace Tidewell::Playkit::Infos
