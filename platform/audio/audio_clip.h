// audio/audio_clip.h: a sound decoded into memory from a WAV or Ogg Vorbis file, ready to be
// played by audio sources (audio/audio_source.h). Game assets (the sound settings) hold clips
// through shared pointers; a source keeps the clips it plays alive until they end.
//
// A clip is decoded into the format of the audio device open when it is loaded
// (audio/audio_device.h), so load clips after opening the device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace audio {

class AudioClip {
 public:
  // Decodes `file`, WAV or Ogg Vorbis by its content (other formats SDL_mixer knows also
  // load). A missing, unreadable, undecodable or empty file, or no open device, logs an error
  // naming the file and gives null.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }         // the file name without extension
  double Length() const { return length_; }                 // duration in seconds
  std::int64_t FrameCount() const { return frame_count_; }  // frames at the device's rate

 private:
  friend class AudioDevice;

  AudioClip(Mix_Chunk* chunk, std::string name, std::int64_t frame_count, double length);

  Mix_Chunk* chunk_;  // owned; the decoded samples in the device's format
  std::string name_;
  std::int64_t frame_count_;
  double length_;
};

}  // namespace audio
