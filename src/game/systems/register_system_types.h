// game/systems/register_system_types.h: makes the gameplay systems known to scene files
// ("SRooms", "SLevelState", "SPlayerMovement", "SPlayerShooting", "SPaintable",
// "SPaintableView", "SColorScheme"); the production scene puts them under the systems root.
// The game's registration calls it at start.
#pragma once

#include "assets/registry.h"

namespace Tidewell::Playkit::Systems {

void RegisterSystemTypes(assets::Registry& registry);

}  // namespace Tidewell::Playkit::Systems
