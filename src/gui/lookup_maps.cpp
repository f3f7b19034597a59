/*
 * Both lookups scan their list from the front and stop at the first match, so a later entry with a
 * duplicate id is ignored.
 */
#include "gui/lookup_maps.h"

#include "frame/tidewell_log.h"
#include "gui/gui_sprites.h"

namespace Tidewell::UI {

math::Color ColorsMap::GetColor(std::string_view id,
                                std::optional<math::Color> defaultColor) const {
  for (const ColorData& entry : _colorsMap)
    if (entry.Id == id) return entry.Color;
  // The error is logged even when the caller supplied a default.
  Tidewell::Utils::TidewellLog::LogError("No color with key: " + std::string(id));
  return defaultColor ? *defaultColor : math::Color::kWhite;
}

std::shared_ptr<render::Sprite> SpritesMap::GetSprite(std::string_view id) const {
  for (const SpriteData& entry : _spritesMap)
    if (entry.Id == id) return Tidewell::Gui::GuiSprites::Get(entry.Sprite);
  Tidewell::Utils::TidewellLog::LogWarningFormat("No sprite with key: {0}", std::string(id));
  return nullptr;
}

}  // namespace Tidewell::UI
