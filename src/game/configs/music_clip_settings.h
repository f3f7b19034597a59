// game/configs/music_clip_settings.h: the game's music track in the sound configuration,
// looped by the sound manager (MSound) while sound is on.
#pragma once

#include "game/configs/audio_clip_settings.h"
#include "game/managers/sound_type.h"

namespace Tidewell::Playkit::Configs {

class MusicClipSettings : public AudioClipSettings {
 public:
  Managers::MusicType Type() const { return type; }  // the music type

  static void Describe(assets::Fields<MusicClipSettings>& f) {
    DescribeBase(f);
    f.Add("type", &MusicClipSettings::type);
  }

 private:
  Managers::MusicType type = Managers::MusicType::Default;
};

}  // namespace Tidewell::Playkit::Configs
