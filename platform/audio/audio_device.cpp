#include "audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "audio/audio_clip.h"
#include "logging/log.h"

namespace audio {
namespace {

AudioDevice* current_device = nullptr;
std::uint64_t next_voice_id = 1;  // never reused, so a voice of a closed device never matches

constexpr const char* kFallbackDriver = "dummy";

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

std::string ChosenDriverName() {
  if (const char* current = SDL_GetCurrentAudioDriver()) return current;
  if (const char* configured = SDL_getenv("SDL_AUDIODRIVER"); configured && *configured)
    return configured;
  return "default";
}

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceSettings& settings) {
  if (current_device) throw std::logic_error("AudioDevice: an audio device is already open");
  current_device = this;

  std::string error;
  if (!TryOpen(settings, error)) {
    const std::string failed_driver = driver_;
    // SDL does not fall back by itself; the override beats SDL_AUDIODRIVER for this one try.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kFallbackDriver, SDL_HINT_OVERRIDE);
    std::string fallback_error;
    const bool opened = TryOpen(settings, fallback_error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) {
      fallback_ = true;
      logging::LogWarning("AudioDevice: cannot open the \"" + failed_driver + "\" audio driver (" +
                          error + "); using the \"" + kFallbackDriver +
                          "\" driver, nothing will be heard");
    } else {
      logging::LogError("AudioDevice: cannot open the \"" + failed_driver + "\" audio driver (" +
                        error + ") nor the \"" + kFallbackDriver + "\" driver (" + fallback_error +
                        "); sound is off");
    }
  }
  if (open_ && Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) {
    ogg_ = true;
  } else if (open_) {
    logging::LogWarning(std::string("AudioDevice: Ogg Vorbis decoding is unavailable (") +
                        Mix_GetError() + ")");
  }
}

bool AudioDevice::TryOpen(const AudioDeviceSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    driver_ = ChosenDriverName();
    return false;
  }
  driver_ = ChosenDriverName();
  // No allowed changes: SDL converts for the hardware, so the mixer's format stays the one
  // asked for and clips decoded for it play the same on every driver.
  if (Mix_OpenAudioDevice(settings.frequency, AUDIO_S16SYS, settings.output_channels,
                          settings.buffer_frames, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  subsystem_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &output_channels_);
  buffer_frames_ = settings.buffer_frames;
  const int voices = std::clamp(settings.initial_voices, 1, kMaxVoices);
  voice_ids_.assign(static_cast<std::size_t>(Mix_AllocateChannels(voices)), 0);
  open_ = true;
  return true;
}

AudioDevice::~AudioDevice() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (ogg_) Mix_Quit();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  current_device = nullptr;
}

AudioDevice* AudioDevice::TryCurrent() {
  return current_device;
}

int AudioDevice::PlayingVoiceCount() const {
  return open_ ? Mix_Playing(-1) : 0;
}

AudioDevice::Voice AudioDevice::Start(const AudioClip& clip, bool loop, float volume,
                                      Voice replace) {
  if (!open_) return {};
  // Restarting in place keeps a source's own sound on one voice, so no other sound can slip
  // in between the stop and the start.
  const int channel = Owns(replace) ? replace.channel : FreeChannel();
  if (channel < 0) return {};
  // The volume is set before the start: the voice may still hold another sound's volume.
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, clip.chunk_, loop ? -1 : 0) < 0) {
    logging::LogError("AudioDevice: cannot play \"" + clip.Name() + "\" (" + Mix_GetError() + ")");
    voice_ids_[static_cast<std::size_t>(channel)] = 0;
    return {};
  }
  const Voice voice{channel, next_voice_id++};
  voice_ids_[static_cast<std::size_t>(channel)] = voice.id;
  return voice;
}

bool AudioDevice::Owns(Voice voice) const {
  return open_ && voice.id != 0 && voice.channel >= 0 && voice.channel < VoiceCount() &&
         voice_ids_[static_cast<std::size_t>(voice.channel)] == voice.id;
}

bool AudioDevice::IsPlaying(Voice voice) const {
  return Owns(voice) && Mix_Playing(voice.channel) != 0;
}

void AudioDevice::SetVolume(Voice voice, float volume) {
  if (Owns(voice)) Mix_Volume(voice.channel, MixerVolume(volume));
}

void AudioDevice::Stop(Voice voice) {
  if (!Owns(voice)) return;
  Mix_HaltChannel(voice.channel);
  voice_ids_[static_cast<std::size_t>(voice.channel)] = 0;
}

int AudioDevice::FreeChannel() {
  // Only the main thread starts sounds and the mixer only ends them, so a voice found silent
  // here stays silent until it is started.
  for (int channel = 0; channel < VoiceCount(); ++channel)
    if (Mix_Playing(channel) == 0) return channel;
  const int count = VoiceCount();
  if (count >= kMaxVoices) {
    logging::LogWarning("AudioDevice: all " + std::to_string(kMaxVoices) +
                        " voices are playing; a sound is dropped");
    return -1;
  }
  const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxVoices));
  voice_ids_.resize(static_cast<std::size_t>(grown), 0);
  return grown > count ? count : -1;
}

}  // namespace audio
