/*
 * Decodes a sound file through SDL_mixer and derives its length from the open device's format.
 * Load checks the device and the file before decoding, and each refusal passes through one helper
 * that logs the reason and yields null. The clip takes over the decoded chunk only in the last
 * step.
 */
#include "audio/audio_clip.h"

#include <SDL_mixer.h>

#include <system_error>
#include <utility>

#include "audio/audio_device.h"
#include "logging/log.h"

namespace audio {
namespace {

std::shared_ptr<AudioClip> Fail(const std::filesystem::path& file, const std::string& reason) {
  logging::LogError("AudioClip: cannot load \"" + file.string() + "\": " + reason);
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  const AudioDevice* device = AudioDevice::TryCurrent();
  if (device == nullptr || !device->IsOpen()) return Fail(file, "no audio device is open");
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return Fail(file, "no such file");
  if (!std::filesystem::is_regular_file(file, error)) return Fail(file, "not a regular file");

  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) return Fail(file, Mix_GetError());
  // A frame holds one two-byte sample per channel. In stereo that is 4 bytes, so 192000 bytes make
  // 48000 frames, or 1 second at 48000 Hz.
  const auto frame_bytes = static_cast<std::int64_t>(device->OutputChannels()) * 2;
  const std::int64_t frames = chunk->alen / frame_bytes;
  if (frames == 0) {
    // No clip owns the chunk yet, so it must be freed here.
    Mix_FreeChunk(chunk);
    return Fail(file, "it holds no sound");
  }
  return std::shared_ptr<AudioClip>(new AudioClip(
      chunk, file.stem().string(), frames, static_cast<double>(frames) / device->Frequency()));
}

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name, std::int64_t frame_count, double length)
    : chunk_(chunk), name_(std::move(name)), frame_count_(frame_count), length_(length) {}

// Freeing also stops any voice still playing the samples, so none reads freed memory.
AudioClip::~AudioClip() {
  Mix_FreeChunk(chunk_);
}

}  // namespace audio
