// modules/input/register_input_types.h: makes the touch-input module known to scene files
// ("MInput", "InputSurface", and the enums its fields use). The game's registration calls it.
#pragma once

#include "assets/registry.h"

namespace Quenby::Common::Modules::Input {

void RegisterInputTypes(assets::Registry& registry);

}  // namespace Quenby::Common::Modules::Input
