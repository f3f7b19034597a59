// game/components/register_component_types.h: makes the game's components known to templates
// and scenes ("Clickable", "LevelViewCamera"). The game's registration calls it at start.
#pragma once

#include "assets/registry.h"

namespace Tidewell::Playkit::Components {

void RegisterComponentTypes(assets::Registry& registry);

}  // namespace Tidewell::Playkit::Components
