/*
 * Passes the template's sound settings to the audio source's setters and starts the clip on
 * activation if asked.
 */
#include "authoring/audio_components.h"

#include "audio/audio_clip.h"
#include "authoring/scene_assets.h"
#include "logging/log.h"

namespace authoring {

void AuthoredAudioSource::Describe(assets::Fields<AuthoredAudioSource>& f) {
  f.Add("clip", &AuthoredAudioSource::clip_)
      .Add("volume", &AuthoredAudioSource::volume_)
      .Add("loop", &AuthoredAudioSource::loop_)
      .Add("playOnAwake", &AuthoredAudioSource::play_on_awake_);
}

void AuthoredAudioSource::Apply() {
  SetVolume(volume_);
  SetLoop(loop_);
  if (!clip_.IsSet()) return;
  std::string problem;
  auto clip = SceneAssets::Clip(clip_.id, &problem);
  if (!clip)
    logging::LogError("authoring: audio source '" + Name() + "': " + clip_.id + ": " + problem);
  // After a failed load this sets a null clip, so a later Play does nothing.
  SetClip(std::move(clip));
}

void AuthoredAudioSource::OnActivate() {
  audio::AudioSource::OnActivate();
  // Deactivation stops the sound, so each activation starts the clip from its beginning.
  if (play_on_awake_) Play();
}

}  // namespace authoring
