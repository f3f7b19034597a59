#include "modules/offline_bonus/c_offline_bonus_x.h"

#include <cmath>

#include "services/boot_clock.h"

namespace Quenby::Common::Modules::OfflineBonus {

float COfflineBonusX::GetCurrentTime() const {
  // nearbyint rounds in the current mode, to nearest with ties to even by default.
  return static_cast<float>(
      std::nearbyint(static_cast<double>(services::BootClock::Milliseconds()) / 1000.0));
}

}  // namespace Quenby::Common::Modules::OfflineBonus
