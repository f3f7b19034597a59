// game/infos/register_info_types.h: makes the gameplay infos known to templates by their names
// ("LevelInfo", "RoomInfo", "PlayerInfo", "PaintableInfo", "PaintableViewInfo",
// "ColorSchemeInfo", "ColorSchemeMaterialInfo"). The game's registration calls it at start.
#pragma once

#include "assets/registry.h"

namespace Tidewell::Playkit::Infos {

void RegisterInfoTypes(assets::Registry& registry);

}  // namespace Tidewell::Playkit::Infos
