// game/configs/color_config.h: the colour schemes a level is painted in, and the shape of
// every scheme-coloured paint decal. Loaded from assets/configs/color_config.json and
// published by MConfig; the game flow draws a scheme per level, the level's objects and the
// HUD's progress bar take their colours from it.
#pragma once

#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/file_ref.h"
#include "assets/record_check.h"
#include "math/color.h"

namespace Tidewell::Playkit::Configs {

class ColorConfig : public assets::ConfigAsset {
 public:
  // One scheme; copied by value.
  struct Scheme {
    int id = 0;                 // equals the scheme's index in colorSchemes
    math::Color color;          // the level's paint colour
    math::Color progressColor;  // the in-game progress bar

    friend bool operator==(const Scheme&, const Scheme&) = default;
    static void Describe(assets::Fields<Scheme>& f);
  };

  assets::ImageRef paintTexture;     // the shape of every scheme-coloured decal
  std::vector<Scheme> colorSchemes;  // at least one
  bool testScheme = false;           // in the editor: use colorSchemes[testSchemedId]
  int testSchemedId = 0;

  static void Describe(assets::Fields<ColorConfig>& f);
  // A paint texture, at least one scheme, each scheme's id its index, a valid test scheme.
  static void Check(const ColorConfig& config, const assets::RecordCheck& check);
};

}  // namespace Tidewell::Playkit::Configs
