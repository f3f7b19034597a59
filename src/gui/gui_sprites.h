// gui/gui_sprites.h: the sprites GUI templates name by id. Ids starting with "@" are drawn
// in code, white so that an image's colour tints them:
//   "@rounded/R"  a rounded rectangle with corner radius R pixels, nine-sliced (R + 1 border),
//                 so it stretches to any panel, button or pill;
//   "@shadow/R"   its soft shadow: the same shape with an edge fading over R pixels, sliced;
//                 put it behind a panel, R larger on each side;
//   "@circle/R"   a disc of radius R;
//   "@white"      a plain white square.
// Any other id is an image file relative to the asset root ("gui/sprites/coin.png"), sliced
// by the border given. Sprites are made once per id and border; an id that cannot be made
// is reported once and gives none.
#pragma once

#include <memory>
#include <string_view>

#include "math/vector4.h"
#include "render/sprite.h"

namespace Tidewell::Gui {

class GuiSprites {
 public:
  GuiSprites() = delete;

  // The sprite of an id (see the header comment); border = (left, bottom, right, top).
  static std::shared_ptr<render::Sprite> Get(std::string_view id, math::Vector4 border = {});
  static void ClearCache();
};

}  // namespace Tidewell::Gui
