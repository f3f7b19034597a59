/*
 * Registers the game's configuration types with the registry in one call, working from the parts
 * to the wholes: first the enumerations, then the records that serve as fields or list entries,
 * then the configuration assets that contain them. The quality configuration registers its own
 * types through a separate function.
 */
#include "game/configs/register_config_types.h"

#include "game/configs/collection_config.h"
#include "game/configs/color_config.h"
#include "game/configs/core_config.h"
#include "game/configs/sound_config.h"
#include "game/configs/upgrades_config.h"
#include "graphics/quality_config.h"

namespace Tidewell::Playkit::Configs {

void RegisterConfigTypes(assets::Registry& registry) {
  using Managers::MusicType;
  using Managers::SoundType;
  // These strings are the spellings of the enumerators in configuration files, so a new enumerator
  // needs a pair here before a file can name it.
  registry.RegisterEnum<SoundType>({{"LevelComplete", SoundType::LevelComplete},
                                    {"LevelFailed", SoundType::LevelFailed},
                                    {"ButtonClick", SoundType::ButtonClick},
                                    {"FlipperClick", SoundType::FlipperClick},
                                    {"CollisionSound", SoundType::CollisionSound}});
  registry.RegisterEnum<MusicType>({{"Default", MusicType::Default}});
  // The records from here to MusicClipSettings are parts of the assets below: Scheme is the entry
  // type of ColorConfig::colorSchemes, for example, and GunUpgrade that of
  // UpgradesConfig::upgrades.
  registry.RegisterRecord<ColorConfig::Scheme>("ColorConfig.Scheme");
  registry.RegisterRecord<SkinItemConfig>("SkinItemConfig");
  registry.RegisterRecord<UpgradesConfig::GunUpgrade>("UpgradesConfig.GunUpgrade");
  registry.RegisterRecord<SoundClipSettings>("SoundClipSettings");
  registry.RegisterRecord<MusicClipSettings>("MusicClipSettings");
  registry.RegisterRecord<CoreConfig>("CoreConfig");
  registry.RegisterRecord<ColorConfig>("ColorConfig");
  registry.RegisterRecord<CollectionConfig>("CollectionConfig");
  registry.RegisterRecord<UpgradesConfig>("UpgradesConfig");
  registry.RegisterRecord<SoundConfig>("SoundConfig");
  GameGraphics::RegisterQualityConfigTypes(registry);
}

}  // namespace Tidewell::Playkit::Configs
