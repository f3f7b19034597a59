// modules/offline_bonus/register_offline_bonus_types.h: makes the offline bonus module known
// to scene and configuration files ("OfflineBonusX", "OfflineBonusConfig"). The game's
// registration (RegisterGameTypes) calls it at start.
#pragma once

#include "assets/registry.h"

namespace Quenby::Common::Modules::OfflineBonus {

void RegisterOfflineBonusTypes(assets::Registry& registry);

}  // namespace Quenby::Common::Modules::OfflineBonus
