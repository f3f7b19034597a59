/*
 * Ties each info class to the string that template data uses for it. The strings are independent
 * of the C++ names: renaming a class leaves templates working, while changing a string breaks
 * those that still use the old one.
 */
#include "game/infos/register_info_types.h"

#include "game/infos/color_scheme_info.h"
#include "game/infos/color_scheme_material_info.h"
#include "game/infos/level_info.h"
#include "game/infos/paintable_info.h"
#include "game/infos/paintable_view_info.h"
#include "game/infos/player_info.h"
#include "game/infos/room_info.h"

namespace Tidewell::Playkit::Infos {

void RegisterInfoTypes(assets::Registry& registry) {
  registry.RegisterComponent<LevelInfo>("LevelInfo");
  registry.RegisterComponent<RoomInfo>("RoomInfo");
  registry.RegisterComponent<PlayerInfo>("PlayerInfo");
  registry.RegisterComponent<PaintableInfo>("PaintableInfo");
  registry.RegisterComponent<PaintableViewInfo>("PaintableViewInfo");
  registry.RegisterComponent<ColorSchemeInfo>("ColorSchemeInfo");
  registry.RegisterComponent<ColorSchemeMaterialInfo>("ColorSchemeMaterialInfo");
}

}  // namespace Tidewell::Playkit::Infos
