// game/configs/register_config_types.h: makes the game's configuration assets, their
// records and enumerations known to configuration files. The game's registration
// (RegisterGameTypes) calls it at start; tests that load configuration files call it too.
#pragma once

#include "assets/registry.h"

namespace Tidewell::Playkit::Configs {

// CoreConfig, ColorConfig (+ Scheme), CollectionConfig (+ SkinItemConfig), UpgradesConfig
// (+ GunUpgrade), SoundConfig (+ clip settings), SoundType, MusicType and the quality
// configuration's types.
void RegisterConfigTypes(assets::Registry& registry);

}  // namespace Tidewell::Playkit::Configs
