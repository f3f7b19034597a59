// game/infos/color_scheme_material_info.h: a colour-scheme info that swaps whole materials:
// its template lists one material per scheme (indexed by scheme id) and the scheme's one
// becomes the shared material of the mesh renderer on the same object. It registers without
// waiting for the configuration.
#pragma once

#include <memory>
#include <vector>

#include "assets/fields.h"
#include "authoring/material_spec.h"
#include "engine/ref.h"
#include "game/infos/color_scheme_info.h"
#include "render/mesh_renderer.h"

namespace Tidewell::Playkit::Infos {

class ColorSchemeMaterialInfo : public ColorSchemeInfo {
 public:
  // The shared material of the renderer becomes materials[schemeId]; an id outside the list
  // is logged and changes nothing.
  void SetColorScheme(int schemeId) override;

  static void Describe(assets::Fields<ColorSchemeMaterialInfo>& f) {
    f.Add("materials", &ColorSchemeMaterialInfo::materials);
  }

 protected:
  async::Task<> OnInfoEnable() override;

 private:
  engine::Ref<render::MeshRenderer> _mesh;
  std::vector<authoring::MaterialSpec> materials;        // one per scheme id
  std::vector<std::shared_ptr<render::Material>> _made;  // made from `materials` on first use
};

}  // namespace Tidewell::Playkit::Infos
