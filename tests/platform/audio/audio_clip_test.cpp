/*
 * Checks what loading a sound file gives: a clip with the right name, length and frame count, or
 * null and one logged error. The tests write a file into the temporary folder or take the stored
 * Ogg tone, pass the path to AudioClip::Load, then read the clip or errors_, which the base class
 * fills from the log. The fixture opens a device before each test because loading fails without
 * one. Where a clip is also played, that goes through a source in a local engine.
 */
#include "audio/audio_clip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/audio_source.h"
#include "audio_test_support.h"
#include "engine/engine.h"

namespace {

using audio::AudioClip;
using audio_test::MaxAbs;
using audio_test::WaitUntil;

const std::filesystem::path kOggTone =
    std::filesystem::path(PLAYKIT_AUDIO_TEST_DATA) / "tone_440hz_250ms.ogg";

class AudioClipTest : public audio_test::AudioTestBase {
 protected:
  // The base class comes first: it selects the dummy driver if the environment names none and
  // starts recording the log, so both are in place when the device opens.
  void SetUp() override {
    AudioTestBase::SetUp();
    device_ = std::make_unique<audio::AudioDevice>();
    ASSERT_TRUE(device_->IsOpen());
  }
  void TearDown() override {
    device_.reset();
    AudioTestBase::TearDown();
  }

  // The stream is a temporary, so the file is flushed and closed when the statement ends, before
  // anything loads it.
  void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  std::unique_ptr<audio::AudioDevice> device_;
};

TEST_F(AudioClipTest, WavFilesLoadWithTheirLengthInSeconds) {
  struct Case {
    int frequency;
    int channels;
    int frames;
    double seconds;
  };
  for (const Case c :
       {Case{48000, 2, 12000, 0.25}, Case{22050, 1, 11025, 0.5}, Case{44100, 2, 4410, 0.1}}) {
    SCOPED_TRACE(std::to_string(c.frequency) + " Hz, " + std::to_string(c.channels) + " ch");
    const auto file =
        WriteWavFile("tone-" + std::to_string(c.frequency), c.frequency, c.channels,
                     audio_test::SineTone(c.frames, c.channels, c.frequency, 440, 0.5));

    auto clip = AudioClip::Load(file);

    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "tone-" + std::to_string(c.frequency));
    EXPECT_NEAR(clip->Length(), c.seconds, 0.002);
    // Frames are counted at 48000 Hz whatever the file's rate: 11025 frames at 22050 Hz become
    // about 24000. The 64 frames of slack allow for the conversion.
    EXPECT_NEAR(static_cast<double>(clip->FrameCount()), c.seconds * 48000, 64);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AudioClipTest, AnOggToneLoadsAndPlaysAtItsLevel) {
  auto clip = AudioClip::Load(kOggTone);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "tone_440hz_250ms");
  EXPECT_NEAR(clip->Length(), 0.25, 0.01);

  audio_test::MixCapture capture(device_->OutputChannels());
  engine::Engine engine;
  auto& source = engine.CreateObject("speaker").AddComponent<audio::AudioSource>();
  source.PlayOneShot(clip);
  ASSERT_TRUE(WaitUntil([&] { return !source.IsPlaying(); }));
  // The range reaches two buffers past the end of the sound, so its last frames are captured
  // before the peak is taken.
  const int peak = MaxAbs(capture.Range(0, capture.Size() + 2 * device_->BufferFrames()));
  // The file holds a sine at half of full scale; lossy coding moves the peak a little.
  EXPECT_GT(peak, 14000);
  EXPECT_LT(peak, 19000);
}

TEST_F(AudioClipTest, ABrokenFileGivesNullAndOneErrorNamingIt) {
  std::string ogg_start;
  {
    std::ifstream in(kOggTone, std::ios::binary);
    ogg_start.resize(200);
    in.read(ogg_start.data(), 200);
  }
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // null: the path stays missing
  };
  const std::vector<Case> cases = {
      {"missing", nullptr},
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
      {"empty", [&](const auto& p) { WriteBytes(p, ""); }},
      {"text", [&](const auto& p) { WriteBytes(p, "this is not a sound\n"); }},
      {"a bare wave header",
       [&](const auto& p) { WriteBytes(p, std::string("RIFF\4\0\0\0WAVE")); }},
      {"a wave without samples",
       [](const auto& p) { audio_test::WriteWav(p, 48000, 2, audio_test::Samples{}); }},
      {"the first bytes of an ogg file", [&](const auto& p) { WriteBytes(p, ogg_start); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors add up over the test, so each case starts from an empty list to count its own.
    errors_.clear();
    const auto file = dir_ / (std::string(c.name) + ".sound");
    if (c.make) c.make(file);

    EXPECT_EQ(AudioClip::Load(file), nullptr);

    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file.string()), std::string::npos) << errors_[0];
  }
}

TEST_F(AudioClipTest, NothingLoadsWithoutAnOpenDevice) {
  const auto file = WriteWavFile("tone", 48000, 2, audio_test::SineTone(480, 2, 48000, 440, 0.5));
  // The file itself is valid, which leaves the closed device as the reason for the null.
  device_.reset();

  EXPECT_EQ(AudioClip::Load(file), nullptr);

  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("no audio device is open"), std::string::npos) << errors_[0];
}

TEST_F(AudioClipTest, AClipMayOutliveItsDevice) {
  auto clip = AudioClip::Load(
      WriteWavFile("tone", 48000, 2, audio_test::SineTone(48000, 2, 48000, 440, 0.5)));
  ASSERT_NE(clip, nullptr);
  engine::Engine engine;
  engine.CreateObject("speaker").AddComponent<audio::AudioSource>().PlayOneShot(clip);

  // Nothing is compared here: the test passes if the device can close under a playing clip and the
  // clip and the engine can go after it.
  device_.reset();
  clip.reset();
}

}  // namespace
