/*
 * Tracks the sounds a component has started as voices of the current audio device: one for its own
 * clip and a list for one-shots. The device is looked up afresh on each call, since it may be
 * absent. Volume and mute changes are pushed to every tracked voice, and a voice that has since
 * passed to another sound is left alone because its id no longer matches.
 */
#include "audio/audio_source.h"

#include <algorithm>
#include <string>
#include <utility>

#include "logging/log.h"

namespace audio {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (auto* device = AudioDevice::TryCurrent()) device->Stop(voice_);
  voice_ = {};
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::Play() {
  if (clip_ == nullptr) return;
  AudioDevice* device = DeviceToPlay("play");
  if (device == nullptr) return;
  // Handing over the old voice restarts the clip in place. If nothing could start, the empty voice
  // returned replaces the old one. The loop flag is read only here.
  voice_ = device->Start(*clip_, loop_, EffectiveVolume(1.f), voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume_scale) {
  if (clip == nullptr) return;
  AudioDevice* device = DeviceToPlay("play a one-shot");
  if (device == nullptr) return;
  DropEndedOneShots();
  // Only the lower bound is applied, because the cap belongs to the product. Scale 3 at volume 0.5
  // gives 1.5, played as 1; lowering the volume to 0.2 then gives 0.6.
  const float scale = std::max(volume_scale, 0.f);
  const AudioDevice::Voice voice = device->Start(*clip, false, EffectiveVolume(scale), {});
  if (voice.id != 0) one_shots_.push_back({voice, scale, std::move(clip)});
}

void AudioSource::Stop() {
  if (auto* device = AudioDevice::TryCurrent()) {
    device->Stop(voice_);
    // Voices are stopped before the list is cleared, as clearing may release the last reference to
    // a clip.
    for (const auto& shot : one_shots_) device->Stop(shot.voice);
  }
  voice_ = {};
  one_shots_.clear();
}

bool AudioSource::IsPlaying() const {
  const AudioDevice* device = AudioDevice::TryCurrent();
  if (device == nullptr) return false;
  if (device->IsPlaying(voice_)) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(),
                     [&](const OneShot& shot) { return device->IsPlaying(shot.voice); });
}

void AudioSource::OnDeactivate() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

AudioDevice* AudioSource::DeviceToPlay(const char* action) {
  if (!IsActiveAndEnabled()) {
    logging::LogWarning(std::string("AudioSource: cannot ") + action +
                        " on the inactive source \"" + Name() + "\"");
    return nullptr;
  }
  AudioDevice* device = AudioDevice::TryCurrent();
  if (device == nullptr) {
    logging::LogError(std::string("AudioSource: cannot ") + action + " on \"" + Name() +
                      "\": no audio device exists");
    return nullptr;
  }
  // A device that failed to open has already said so; its sources stay quiet.
  return device->IsOpen() ? device : nullptr;
}

float AudioSource::EffectiveVolume(float scale) const {
  return mute_ ? 0.f : std::min(volume_ * scale, 1.f);
}

void AudioSource::ApplyVolume() {
  AudioDevice* device = AudioDevice::TryCurrent();
  if (device == nullptr) return;
  device->SetVolume(voice_, EffectiveVolume(1.f));
  for (const auto& shot : one_shots_) device->SetVolume(shot.voice, EffectiveVolume(shot.scale));
}

void AudioSource::DropEndedOneShots() {
  const AudioDevice* device = AudioDevice::TryCurrent();
  // Erasing an entry also releases its clip. Without a device nothing can be sounding, so every
  // entry goes.
  std::erase_if(one_shots_, [&](const OneShot& shot) {
    return device == nullptr || !device->IsPlaying(shot.voice);
  });
}

}  // namespace audio
