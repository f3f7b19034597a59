/*
 * Registers the network status behaviour as a component under the name scene files use.
 */
#include "modules/network/register_network_types.h"

#include "modules/network/network_manager.h"

namespace Quenby::Common::Modules::Networking {

void RegisterNetworkTypes(assets::Registry& registry) {
  registry.RegisterComponent<NetworkManager>("NetworkManager");
}

}  // namespace Quenby::Common::Modules::Networking
