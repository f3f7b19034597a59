// audio/audio_source.h: a component that plays sounds for a scene object: one clip of its own
// and any number of overlapping one-shots. Game code (the sound manager) holds sources as
// engine components and calls them on the main thread.
//
// - Play() (re)starts the source's own clip from its beginning, looping while Loop() is on;
//   PlayOneShot() adds a sound that plays once beside whatever already plays.
// - Volume and mute apply to everything the source plays, at once, sounds already playing
//   included (a one-shot plays at the source's volume times its own scale). A muted source
//   keeps playing silently: its sounds go on and end as if heard.
// - Deactivating or destroying the component stops its sounds. An inactive source does not
//   start sounds (a warning says so). Without an open audio device nothing is heard and
//   nothing fails.
#pragma once

#include <memory>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/audio_device.h"
#include "engine/behaviour.h"

namespace audio {

class AudioSource : public engine::Behaviour {
 public:
  AudioSource() = default;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }  // the own clip, or null
  void SetClip(std::shared_ptr<AudioClip> clip);  // a different clip stops the old one
  float Volume() const { return volume_; }        // 0..1
  void SetVolume(float volume);                   // clamped to 0..1
  bool Loop() const { return loop_; }             // the own clip repeats
  void SetLoop(bool loop) { loop_ = loop; }       // takes effect at the next Play
  bool Mute() const { return mute_; }             // everything plays silently
  void SetMute(bool mute);

  void Play();  // (re)starts the own clip from its beginning; nothing without a clip
  // Plays `clip` once at Volume() × volume_scale (capped at full volume) without stopping
  // anything; a null clip plays nothing.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume_scale = 1.f);
  void Stop();             // stops the own clip and every one-shot
  bool IsPlaying() const;  // the own clip or a one-shot is still sounding (muted or not)

 protected:
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    AudioDevice::Voice voice;
    float scale;
    std::shared_ptr<AudioClip> clip;  // kept alive while it plays
  };

  AudioDevice* DeviceToPlay(const char* action);  // the open device, or null (logged)
  float EffectiveVolume(float scale) const;
  void ApplyVolume();
  void DropEndedOneShots();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  AudioDevice::Voice voice_;  // the own clip's sound
  std::vector<OneShot> one_shots_;
};

}  // namespace audio
