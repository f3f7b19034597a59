// gui/lookup_maps.h: lists that map text keys to colours and to sprites, written in templates
// as fields of the screens that use them:
//   "_colors": {"_colorsMap": [{"Id": "locked", "Color": "#8A8A8A"}]}
//   "_icons": {"_spritesMap": [{"Id": "coin", "Sprite": "gui/sprites/coin.png"}]}
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/fields.h"
#include "math/color.h"
#include "render/sprite.h"

namespace Tidewell::UI {

struct ColorData {
  std::string Id;
  math::Color Color = math::Color::kWhite;

  static void Describe(assets::Fields<ColorData>& f) {
    f.Add("Id", &ColorData::Id).Add("Color", &ColorData::Color);
  }
};

struct SpriteData {
  std::string Id;
  std::string Sprite;  // a GuiSprites id (gui/gui_sprites.h)

  static void Describe(assets::Fields<SpriteData>& f) {
    f.Add("Id", &SpriteData::Id).Add("Sprite", &SpriteData::Sprite);
  }
};

class ColorsMap {
 public:
  std::vector<ColorData> _colorsMap;
  bool _foldout = false;  // an authoring aid; not read at run time

  // The colour of the first entry with the id; otherwise the error "No color with key: <id>"
  // and the default, or white.
  math::Color GetColor(std::string_view id, std::optional<math::Color> defaultColor = {}) const;
  math::Color operator[](std::string_view key) const { return GetColor(key); }

  static void Describe(assets::Fields<ColorsMap>& f) {
    f.Add("_colorsMap", &ColorsMap::_colorsMap).Add("_foldout", &ColorsMap::_foldout);
  }
};

class SpritesMap {
 public:
  std::vector<SpriteData> _spritesMap;
  bool _foldout = false;

  // The sprite of the first entry with the id; otherwise the warning "No sprite with key: <id>"
  // and none.
  std::shared_ptr<render::Sprite> GetSprite(std::string_view id) const;
  std::shared_ptr<render::Sprite> operator[](std::string_view key) const { return GetSprite(key); }

  static void Describe(assets::Fields<SpritesMap>& f) {
    f.Add("_spritesMap", &SpritesMap::_spritesMap).Add("_foldout", &SpritesMap::_foldout);
  }
};

}  // namespace Tidewell::UI
