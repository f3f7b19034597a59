// game/configs/audio_clip_settings.h: a clip and the volume it plays at, as authored in the
// sound configuration, and the same with the type it plays for (the base of the sound and
// music entries). The sound manager (MSound) opens the clip file and plays it.
#pragma once

#include "assets/fields.h"
#include "assets/file_ref.h"

namespace Tidewell::Playkit::Configs {

class AudioClipSettings {
 public:
  const assets::SoundRef& Clip() const { return clip; }  // the clip file; unset when none
  float Volume() const { return volume; }                // 0..1

 protected:
  assets::SoundRef clip;
  float volume = 1;
};

// An entry of a type: a sound type or a music type.
template <class TType>
class TypedClipSettings : public AudioClipSettings {
 public:
  TType Type() const { return type; }  // what it plays for

  // Binds "clip", "volume" and "type" for the record type that derives from this one.
  template <class Derived>
  static void Describe(assets::Fields<Derived>& f) {
    f.Add("clip", &TypedClipSettings::clip)
        .Add("volume", &TypedClipSettings::volume)
        .Add("type", &TypedClipSettings::type);
  }

 private:
  TType type{};
};

}  // namespace Tidewell::Playkit::Configs
