// audio/audio_device.h: the process's one sound output, on SDL_mixer. The executable opens it
// once at start-up, before loading clips, and keeps it for the session; clips
// (audio/audio_clip.h) are decoded for it and audio sources (audio/audio_source.h) play
// through it.
//
// - The driver is SDL's own choice, or the one SDL_AUDIODRIVER names. When that device cannot
//   open (no sound card, a driver that is not there, an output file that cannot be written),
//   a warning goes through logging::LogWarning and SDL's "dummy" driver is opened instead: it
//   mixes in real time and discards the result, so the game runs on, silent. Only if that
//   fails too is the device left closed: an error is logged, clips do not load and sources
//   play nothing. Opening never throws because of the sound hardware.
// - The mixer works in signed 16-bit samples at Frequency() with OutputChannels() channels
//   (both fixed by the settings; SDL converts for the hardware). Clips are converted to that
//   format once, when loaded.
// - Each playing sound takes one voice (an SDL_mixer channel). Voices grow on demand up to
//   kMaxVoices; beyond that a new sound is dropped with a warning.
// - Mixing runs on SDL's audio thread; every call here and in clips and sources is made from
//   the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class AudioClip;

struct AudioDeviceSettings {
  int frequency = 48000;     // output sample rate in Hz
  int output_channels = 2;   // 1 mono, 2 stereo
  int buffer_frames = 1024;  // frames mixed per pass; smaller means lower latency
  int initial_voices = 32;   // sounds that can play at once before voices are added
};

class AudioDevice {
 public:
  static constexpr int kMaxVoices = 256;  // upper bound of sounds playing at once

  // Opens the output (see the header comment); at most one device exists at a time, a second
  // one throws std::logic_error.
  explicit AudioDevice(const AudioDeviceSettings& settings = {});
  ~AudioDevice();  // stops every sound and closes the output
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  static AudioDevice* TryCurrent();  // the device alive now (open or not), or null

  bool IsOpen() const { return open_; }            // false only if even "dummy" failed
  bool UsesFallback() const { return fallback_; }  // the dummy driver replaced the chosen one
  const std::string& DriverName() const { return driver_; }  // "alsa", "dummy", "disk"...
  int Frequency() const { return frequency_; }               // samples per second
  int OutputChannels() const { return output_channels_; }    // interleaved channels per frame
  int BufferFrames() const { return buffer_frames_; }        // frames per mixing pass
  int VoiceCount() const { return static_cast<int>(voice_ids_.size()); }  // voices allocated
  int PlayingVoiceCount() const;                                          // voices sounding now

 private:
  friend class AudioSource;

  // One sound started on a voice. The id tells it apart from later sounds on the same voice.
  struct Voice {
    int channel = -1;
    std::uint64_t id = 0;  // 0: no sound
  };

  // Starts `clip` from its beginning, in place of `replace` when that sound is still ours;
  // an empty voice when nothing could start (the reason is logged).
  Voice Start(const AudioClip& clip, bool loop, float volume, Voice replace);
  bool IsPlaying(Voice voice) const;          // the sound has not ended or been stopped
  void SetVolume(Voice voice, float volume);  // 0..1; applies within one mixing pass
  void Stop(Voice voice);                     // nothing if the sound already ended
  bool Owns(Voice voice) const;               // the voice still carries this sound
  int FreeChannel();                          // a silent voice, adding voices if needed

  bool TryOpen(const AudioDeviceSettings& settings, std::string& error);

  bool open_ = false;
  bool fallback_ = false;
  bool subsystem_ = false;  // SDL's audio subsystem is initialised by this device
  bool ogg_ = false;        // SDL_mixer's Ogg decoder is initialised by this device
  std::string driver_;
  int frequency_ = 0;
  int output_channels_ = 0;
  int buffer_frames_ = 0;
  std::vector<std::uint64_t> voice_ids_;  // per SDL_mixer channel: the id of its last sound
};

}  // namespace audio
