// modules/vibrations/register_vibrations_types.h: makes the vibration module known to scene
// and configuration files ("VibrationsManager", "VibrationsConfig", "VibrationInfo" and the
// HapticTypes names). The game's registration (RegisterGameTypes) calls it at start.
#pragma once

#include "assets/registry.h"

namespace Quenby::Common::Modules::Vibrations {

void RegisterVibrationsTypes(assets::Registry& registry);

}  // namespace Quenby::Common::Modules::Vibrations
