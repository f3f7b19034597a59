// game/initialization/register_game_types.h: makes every type the game's scene and
// configuration files name known to an asset registry: the App root, the object pools and
// audio sources the production scene holds, the configuration assets, the game managers and
// the modules. The executable calls it once, before loading a scene.
#pragma once

#include "assets/registry.h"

namespace Tidewell::Playkit {

void RegisterGameTypes(assets::Registry& registry);

}  // namespace Tidewell::Playkit
