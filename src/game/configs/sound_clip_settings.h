// game/configs/sound_clip_settings.h: the clip of one sound type (a button click, a paint
// splat...) in the sound configuration, read by the sound manager (MSound).
#pragma once

#include "game/configs/audio_clip_settings.h"
#include "game/managers/sound_type.h"

namespace Tidewell::Playkit::Configs {

class SoundClipSettings : public AudioClipSettings {
 public:
  Managers::SoundType Type() const { return type; }  // the sound type it plays for

  static void Describe(assets::Fields<SoundClipSettings>& f) {
    DescribeBase(f);
    f.Add("type", &SoundClipSettings::type);
  }

 private:
  Managers::SoundType type = Managers::SoundType::LevelComplete;
};

}  // namespace Tidewell::Playkit::Configs
