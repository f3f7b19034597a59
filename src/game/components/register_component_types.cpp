/*
 * Registers each component class under a string name; assets that use a name must spell it exactly
 * as it is here.
 */
#include "game/components/register_component_types.h"

#include "game/components/clickable.h"
#include "game/components/level_view_camera.h"

namespace Tidewell::Playkit::Components {

void RegisterComponentTypes(assets::Registry& registry) {
  registry.RegisterComponent<Clickable>("Clickable");
  registry.RegisterComponent<LevelViewCamera>("LevelViewCamera");
}

}  // namespace Tidewell::Playkit::Components
