// game/configs/audio_clip_settings.h: a clip and the volume it plays at, as authored in the
// sound configuration. The base of the sound and music entries; the sound manager (MSound)
// opens the clip file and plays it.
#pragma once

#include "assets/fields.h"
#include "assets/file_ref.h"

namespace Tidewell::Playkit::Configs {

class AudioClipSettings {
 public:
  const assets::SoundRef& Clip() const { return clip; }  // the clip file; unset when none
  float Volume() const { return volume; }                // 0..1

 protected:
  // Binds the fields of this base into a derived record's binder.
  template <class Derived>
  static void DescribeBase(assets::Fields<Derived>& f) {
    f.Add("clip", &AudioClipSettings::clip).Add("volume", &AudioClipSettings::volume);
  }

  assets::SoundRef clip;
  float volume = 1;
};

}  // namespace Tidewell::Playkit::Configs
