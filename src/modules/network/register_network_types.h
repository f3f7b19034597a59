// modules/network/register_network_types.h: makes the network status module known to scene
// files ("NetworkManager"). The game's registration (RegisterGameTypes) calls it at start.
#pragma once

#include "assets/registry.h"

namespace Quenby::Common::Modules::Networking {

void RegisterNetworkTypes(assets::Registry& registry);

}  // namespace Quenby::Common::Modules::Networking
