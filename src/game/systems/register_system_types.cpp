/*
 * Registers the gameplay systems with the asset registry, each under the string by which a scene
 * file names it. A new system needs its own line here before a scene can use it by name, and
 * changing a string means changing the scenes that contain it.
 */
#include "game/systems/register_system_types.h"

#include "game/systems/s_color_scheme.h"
#include "game/systems/s_level_state.h"
#include "game/systems/s_paintable.h"
#include "game/systems/s_paintable_view.h"
#include "game/systems/s_player_movement.h"
#include "game/systems/s_player_shooting.h"
#include "game/systems/s_rooms.h"

namespace Tidewell::Playkit::Systems {

void RegisterSystemTypes(assets::Registry& registry) {
  registry.RegisterComponent<SColorScheme>("SColorScheme");
  registry.RegisterComponent<SLevelState>("SLevelState");
  registry.RegisterComponent<SRooms>("SRooms");
  registry.RegisterComponent<SPlayerMovement>("SPlayerMovement");
  registry.RegisterComponent<SPlayerShooting>("SPlayerShooting");
  registry.RegisterComponent<SPaintable>("SPaintable");
  registry.RegisterComponent<SPaintableView>("SPaintableView");
}

}  // namespace Tidewell::Playkit::Systems
