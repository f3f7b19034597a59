// modules/network/c_network_manager.h: the network status module's contract in
// Modules::All(): ask for a check, read whether the internet is reachable. The game
// registers the module but asks nothing; any consumer may.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/contract.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Quenby::Common::Modules::Networking {

enum class InternetStatus : std::int32_t { None = 0, Connected = 1, NotReachable = 2 };

enum class ConnectionAttemptState : std::int32_t { None = 0, Wait = 1, Success = 2, Error = 3 };

class CNetworkManager : public Contract<CNetworkManager> {
 public:
  rx::ReactiveCommand<> UpdateConnectionStatus;  // input: start a check now
  // Output: the manager's status, a read-only view set when the manager activates.
  std::optional<rx::ReadOnlyReactiveProperty<Networking::InternetStatus>> InternetStatus;
};

}  // namespace Quenby::Common::Modules::Networking
