// game/infos/color_scheme_info.h: the info on objects that take the level's colour scheme:
// paint balls (their decal), hit effects (their particles) and tinted decoration (the
// renderer's own "_Color"). The colour-scheme system calls SetColorScheme with the current
// scheme's id when the info registers, so pooled objects take the scheme of the level being
// played at every spawn. It waits for CConfig before registering. A renderer of several
// materials (a gun with a paint tank) names the slots to tint in "_slots" (slot 0 by default).
#pragma once

#include <memory>
#include <vector>

#include "assets/fields.h"
#include "async/task.h"
#include "game/managers/c_config.h"
#include "infosystems/base_info.h"
#include "paint/shape_texture.h"

namespace Tidewell::Playkit::Infos {

class ColorSchemeInfo : public Quenby::Common::InfoSystems::BaseInfo<ColorSchemeInfo> {
 public:
  // Colours the components on this object with colorSchemes[schemeId]: a paint decal (colour
  // and the configured decal shape), a renderer's own material and a particle system's start
  // colour. An id outside the schemes is logged and changes nothing.
  virtual void SetColorScheme(int schemeId);

  static void Describe(assets::Fields<ColorSchemeInfo>& f) {
    f.Add("_slots", &ColorSchemeInfo::_slots);
  }

 protected:
  async::Task<> OnInfoEnable() override;

  std::shared_ptr<Managers::CConfig> _config;

 private:
  std::vector<int> _slots{0};  // the renderer's material slots that take the scheme colour
  std::shared_ptr<const paint::ShapeTexture> _shape;  // the decal shape of `_shapeOf`
  const Configs::ColorConfig* _shapeOf = nullptr;
};

}  // namespace Tidewell::Playkit::Infos
