/*
 * Ties each manager class to the component name that scene files use for it. The names are plain
 * strings, so renaming a class leaves them as they are, and changing one means changing the scenes
 * too.
 */
#include "game/managers/register_manager_types.h"

#include "game/managers/m_collection.h"
#include "game/managers/m_config.h"
#include "game/managers/m_data.h"
#include "game/managers/m_game.h"
#include "game/managers/m_rate_us.h"
#include "game/managers/m_sound.h"

namespace Tidewell::Playkit::Managers {

void RegisterManagerTypes(assets::Registry& registry) {
  registry.RegisterComponent<MConfig>("MConfig");
  registry.RegisterComponent<MData>("MData");
  registry.RegisterComponent<MCollection>("MCollection");
  registry.RegisterComponent<MSound>("MSound");
  registry.RegisterComponent<MRateUs>("MRateUs");
  registry.RegisterComponent<MGame>("MGame");
}

}  // namespace Tidewell::Playkit::Managers
