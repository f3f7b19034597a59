/*
 * Registers the record with the bonus limits and the component that holds it, so both can be named
 * in files.
 */
#include "modules/offline_bonus/register_offline_bonus_types.h"

#include "modules/offline_bonus/offline_bonus_x.h"

namespace Quenby::Common::Modules::OfflineBonus {

void RegisterOfflineBonusTypes(assets::Registry& registry) {
  registry.RegisterRecord<OfflineBonusConfig>("OfflineBonusConfig");
  registry.RegisterComponent<OfflineBonusX>("OfflineBonusX");
}

}  // namespace Quenby::Common::Modules::OfflineBonus
