// authoring/audio_components.h: the audio source of templates and scenes.
//
// "AudioSource"  clip: sound asset id (or null), volume (0..1), loop, playOnAwake (starts the
//                clip at each activation)
// Registered by RegisterSceneTypes (scene_types.h).
#pragma once

#include "assets/fields.h"
#include "assets/file_ref.h"
#include "audio/audio_source.h"
#include "authoring/authored.h"

namespace authoring {

class AuthoredAudioSource : public Authored<audio::AudioSource> {
 public:
  static void Describe(assets::Fields<AuthoredAudioSource>& f);

 protected:
  void Apply() override;
  void OnActivate() override;

 private:
  assets::SoundRef clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool play_on_awake_ = false;
};

}  // namespace authoring
