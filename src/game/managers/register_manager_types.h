// game/managers/register_manager_types.h: makes the game managers known to scene files
// ("MConfig", "MData", "MCollection", "MSound", "MRateUs", "MGame"). The game's registration
// (RegisterGameTypes) calls it at start.
#pragma once

#include "assets/registry.h"

namespace Tidewell::Playkit::Managers {

void RegisterManagerTypes(assets::Registry& registry);

}  // namespace Tidewell::Playkit::Managers
