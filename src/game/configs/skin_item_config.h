// game/configs/skin_item_config.h: one skin of a collection page as authored: its preview
// sprite, its chance in the random unlock, and how it changes the look of the game once
// selected: the gun's tint and the colour of the paint balls' trail. The skin collection
// (MCollection) builds its items from these; gameplay reads the selected skin's colours.
#pragma once

#include "assets/fields.h"
#include "assets/file_ref.h"
#include "math/color.h"

namespace Tidewell::Playkit::Configs {

struct SkinItemConfig {
  assets::ImageRef preview;  // shown in the collection ("sprites/skins/skin_<id>.png")
  int weight = 1;            // relative chance in the weighted random unlock; at least 1
  // Multiplies the gun's material colour while the skin is selected; white leaves it as is.
  math::Color tintColor = math::Color::kWhite;
  // The paint balls' trail while the skin is selected; alpha 0 means "the scheme's colour".
  math::Color trailColor{1, 1, 1, 0};

  static void Describe(assets::Fields<SkinItemConfig>& f) {
    f.Add("preview", &SkinItemConfig::preview)
        .Add("weight", &SkinItemConfig::weight)
        .Add("tintColor", &SkinItemConfig::tintColor)
        .Add("trailColor", &SkinItemConfig::trailColor);
  }
};

}  // namespace Tidewell::Playkit::Configs
