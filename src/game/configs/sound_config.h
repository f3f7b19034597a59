// game/configs/sound_config.h: the game's music and its sounds by type, loaded from
// assets/configs/sound_config.json. Held by the sound manager (MSound), which plays the
// first entry of a type.
#pragma once

#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/record_check.h"
#include "game/configs/music_clip_settings.h"
#include "game/configs/sound_clip_settings.h"

namespace Tidewell::Playkit::Configs {

class SoundConfig : public assets::ConfigAsset {
 public:
  const MusicClipSettings& Music() const { return music; }                         // the music
  const std::vector<SoundClipSettings>& SoundClips() const { return soundClips; }  // by type

  // The first entry of the type, or null when there is none.
  const SoundClipSettings* Find(Managers::SoundType type) const;

  static void Describe(assets::Fields<SoundConfig>& f) {
    f.Add("music", &SoundConfig::music).Add("soundClips", &SoundConfig::soundClips);
  }
  // A music clip, and an entry with a clip for every sound type the game plays; volumes in
  // 0..1.
  static void Check(const SoundConfig& config, const assets::RecordCheck& check);

 private:
  MusicClipSettings music;
  std::vector<SoundClipSettings> soundClips;
};

}  // namespace Tidewell::Playkit::Configs
