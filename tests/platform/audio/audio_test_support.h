// Test sounds written as WAV files, a capture of the mixed output, bounded waits and a record
// of the warnings and errors logged.
#pragma once

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "logging/log.h"
#include "rx/disposable.h"

namespace audio_test {

using Samples = std::vector<std::int16_t>;

// Waits until `condition` holds; false after `limit` (a bound against hanging, not a timing).
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A PCM WAV file of 16-bit interleaved samples.
inline void WriteWav(const std::filesystem::path& file, int frequency, int channels,
                     const Samples& samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(frequency));
  u32(static_cast<std::uint32_t>(frequency * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), data_bytes);
}

// Every sample at `level`: the mixer passes it through scaled by the volume, exactly.
inline Samples ConstantLevel(int frames, int channels, std::int16_t level) {
  return Samples(static_cast<std::size_t>(frames * channels), level);
}

// Sample value 1 + frame / 16 on every channel: the value tells the position in the clip.
inline Samples PositionRamp(int frames, int channels) {
  Samples out;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(1 + f / 16));
  return out;
}
inline std::int16_t RampEnd(int frames) {
  return static_cast<std::int16_t>(1 + (frames - 1) / 16);
}

inline Samples SineTone(int frames, int channels, int frequency, double hz, double amplitude) {
  Samples out;
  for (int f = 0; f < frames; ++f) {
    const double v = amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * f / frequency);
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(std::lround(v)));
  }
  return out;
}

inline int MaxAbs(const Samples& samples) {
  int m = 0;
  for (auto s : samples) m = std::max(m, std::abs(static_cast<int>(s)));
  return m;
}

// Records the first channel of every frame the mixer produces (16-bit output assumed).
class MixCapture {
 public:
  explicit MixCapture(int output_channels) : channels_(output_channels) {
    Mix_SetPostMix(&MixCapture::OnMix, this);
  }
  ~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }
  MixCapture(const MixCapture&) = delete;
  MixCapture& operator=(const MixCapture&) = delete;

  std::size_t Size() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
  }
  std::int16_t Last() const {
    std::lock_guard lock(mutex_);
    return frames_.empty() ? 0 : frames_.back();
  }
  Samples From(std::size_t begin) const {
    std::lock_guard lock(mutex_);
    begin = std::min(begin, frames_.size());
    return Samples(frames_.begin() + static_cast<std::ptrdiff_t>(begin), frames_.end());
  }
  // The `count` frames mixed from `begin` on, once they are there (empty if they never come).
  Samples Range(std::size_t begin, std::size_t count) const {
    if (!WaitUntil([&] { return Size() >= begin + count; })) return {};
    Samples all = From(begin);
    all.resize(count);
    return all;
  }

 private:
  static void OnMix(void* self, Uint8* stream, int len) {
    auto* capture = static_cast<MixCapture*>(self);
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    const int count = len / 2;
    std::lock_guard lock(capture->mutex_);
    for (int i = 0; i < count; i += capture->channels_) capture->frames_.push_back(samples[i]);
  }

  int channels_;
  mutable std::mutex mutex_;
  Samples frames_;
};

// Sets an environment variable for its lifetime (unset when `value` is empty).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A temporary folder, SDL's dummy driver unless the run names another, and the warnings and
// errors logged meanwhile.
class AudioTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "playkit-audio-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    log_subscription_ = logging::Subscribe(
        [this](std::string_view condition, std::string_view, logging::LogType type) {
          if (type == logging::LogType::Warning) warnings_.emplace_back(condition);
          if (type == logging::LogType::Error) errors_.emplace_back(condition);
        });
  }
  void TearDown() override {
    log_subscription_.Dispose();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path WriteWavFile(const std::string& name, int frequency, int channels,
                                     const Samples& samples) {
    const auto file = dir_ / (name + ".wav");
    WriteWav(file, frequency, channels, samples);
    return file;
  }

  std::filesystem::path dir_;
  std::vector<std::string> warnings_;
  std::vector<std::string> errors_;
  rx::Disposable log_subscription_;
};

}  // namespace audio_test
