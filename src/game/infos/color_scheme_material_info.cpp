/*
 * Looks up the mesh renderer when the info is enabled, then answers each scheme change by giving
 * that renderer one material from a set built out of the template's specs.
 */
#include "game/infos/color_scheme_material_info.h"

#include "engine/scene_object.h"
#include "frame/tidewell_log.h"
#include "render/material.h"

namespace Tidewell::Playkit::Infos {

async::Task<> ColorSchemeMaterialInfo::OnInfoEnable() {
  _mesh = GetComponent<render::MeshRenderer>();
  co_return;
}

void ColorSchemeMaterialInfo::SetColorScheme(int schemeId) {
  if (schemeId < 0 || schemeId >= static_cast<int>(materials.size())) {
    Utils::TidewellLog::LogErrorFormat("[ColorSchemeMaterialInfo] no material for scheme {0} ({1})",
                                       schemeId, Owner().Name());
    return;
  }
  // The sizes differ only until the first valid id arrives, so later scheme changes reuse the same
  // material objects.
  if (_made.size() != materials.size()) {
    _made.clear();
    for (const auto& spec : materials)
      _made.push_back(authoring::MakeMaterial(spec, Owner().Name(), Owner().Name()));
  }
  if (auto* mesh = _mesh.Get()) mesh->SetSharedMaterial(_made[static_cast<std::size_t>(schemeId)]);
}

}  // namespace Tidewell::Playkit::Infos
