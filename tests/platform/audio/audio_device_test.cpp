/*
 * Checks which SDL driver an audio device opens, when it falls back to the dummy driver, that a
 * second device is refused, and that voices are added on demand. The driver is chosen through
 * environment variables, so each test sets them first and then constructs its own device; the
 * fixture holds none. ExpectASoundPlays works on whichever device is open at the time, so it must
 * be called while one is alive.
 */
#include "audio/audio_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/audio_source.h"
#include "audio_test_support.h"
#include "engine/engine.h"

namespace {

using audio::AudioDevice;
using audio_test::ScopedEnv;
using audio_test::WaitUntil;

class AudioDeviceTest : public audio_test::AudioTestBase {
 protected:
  // A short tone played on a source of a fresh engine: the device is usable by the game.
  void ExpectASoundPlays() {
    auto clip = audio::AudioClip::Load(
        WriteWavFile("tone", 48000, 2, audio_test::SineTone(4800, 2, 48000, 440, 0.5)));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(clip, nullptr);
    engine::Engine engine;
    auto& source = engine.CreateObject("speaker").AddComponent<audio::AudioSource>();
    source.PlayOneShot(clip);
    EXPECT_TRUE(source.IsPlaying());
  }
};

TEST_F(AudioDeviceTest, OpensTheDriverThatSdlAudioDriverNames) {
  for (const std::string driver : {"dummy", "disk"}) {
    SCOPED_TRACE(driver);
    const auto output = dir_ / "disk-output.raw";
    // SDL takes its settings from these variables while the device opens, so they are set before
    // it is constructed. As earlier locals they are restored only after it has closed.
    ScopedEnv driver_env("SDL_AUDIODRIVER", driver);
    ScopedEnv file_env("SDL_DISKAUDIOFILE", output.string());

    AudioDevice device;

    EXPECT_TRUE(device.IsOpen());
    EXPECT_FALSE(device.UsesFallback());
    EXPECT_EQ(device.DriverName(), driver);
    EXPECT_EQ(device.Frequency(), 48000);
    EXPECT_EQ(device.OutputChannels(), 2);
    EXPECT_TRUE(warnings_.empty());
    ExpectASoundPlays();
    if (driver == "disk") {
      std::error_code ignored;
      EXPECT_TRUE(WaitUntil([&] { return std::filesystem::file_size(output, ignored) > 0; }))
          << "the disk driver writes the mix to its file";
    }
  }
}

TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverWithAWarningWhenTheDeviceCannotOpen) {
  struct Case {
    const char* name;
    const char* driver;
    std::optional<std::string> disk_file;
  };
  // The first case fails at finding the driver; the second names a real driver whose output file
  // lies in a folder that does not exist.
  const std::vector<Case> cases = {
      {"a driver that does not exist", "no-such-driver", std::nullopt},
      {"an output file that cannot be written", "disk", "/nonexistent-folder/out.raw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    warnings_.clear();
    ScopedEnv driver_env("SDL_AUDIODRIVER", c.driver);
    ScopedEnv file_env("SDL_DISKAUDIOFILE", c.disk_file);

    AudioDevice device;

    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.UsesFallback());
    EXPECT_EQ(device.DriverName(), "dummy");
    ASSERT_EQ(warnings_.size(), 1u);
    // The warning has to name both the driver asked for and the one used instead, each in quotes.
    EXPECT_NE(warnings_[0].find(std::string("\"") + c.driver + "\""), std::string::npos)
        << warnings_[0];
    EXPECT_NE(warnings_[0].find("\"dummy\""), std::string::npos) << warnings_[0];
    EXPECT_TRUE(errors_.empty());
    ExpectASoundPlays();
  }
}

TEST_F(AudioDeviceTest, TheFallbackEndsWithItsDevice) {
  {
    ScopedEnv driver_env("SDL_AUDIODRIVER", "no-such-driver");
    AudioDevice device;
    ASSERT_TRUE(device.UsesFallback());
  }
  // The earlier fallback must not leave the dummy driver selected: a new device follows the
  // environment again.
  ScopedEnv driver_env("SDL_AUDIODRIVER", "disk");
  ScopedEnv file_env("SDL_DISKAUDIOFILE", (dir_ / "out.raw").string());
  AudioDevice device;
  EXPECT_EQ(device.DriverName(), "disk");
  EXPECT_FALSE(device.UsesFallback());
}

TEST_F(AudioDeviceTest, OpensWithoutAConfiguredDriverOnAnyMachine) {
  // Unsets the driver that SetUp put in place. What opens then depends on the machine, so both
  // outcomes are accepted, each with its own count of warnings.
  ScopedEnv driver_env("SDL_AUDIODRIVER", std::nullopt);

  AudioDevice device;

  EXPECT_TRUE(device.IsOpen());
  if (device.UsesFallback()) {
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_EQ(warnings_.size(), 1u);
  } else {
    EXPECT_TRUE(warnings_.empty());
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(AudioDeviceTest, ASecondDeviceIsRefusedAndTheFirstStaysUsable) {
  AudioDevice device;
  // The failed constructor must also leave the current device registered, which the next line
  // checks.
  EXPECT_THROW(AudioDevice{}, std::logic_error);
  EXPECT_EQ(AudioDevice::TryCurrent(), &device);
  ExpectASoundPlays();
}

TEST_F(AudioDeviceTest, AddsVoicesWhenAllArePlaying) {
  AudioDevice device({.initial_voices = 2});
  ASSERT_EQ(device.VoiceCount(), 2);
  audio_test::MixCapture capture(device.OutputChannels());
  auto clip = audio::AudioClip::Load(
      WriteWavFile("level", 48000, 2, audio_test::ConstantLevel(48000, 2, 1000)));
  ASSERT_NE(clip, nullptr);
  engine::Engine engine;
  auto& source = engine.CreateObject("speaker").AddComponent<audio::AudioSource>();

  for (int i = 0; i < 5; ++i) source.PlayOneShot(clip);

  // Voices may be added in larger steps than one, so only the lower bound is fixed.
  EXPECT_GE(device.VoiceCount(), 5);
  EXPECT_EQ(device.PlayingVoiceCount(), 5);
  EXPECT_TRUE(WaitUntil([&] { return capture.Last() == 5000; })) << "all five sound together";
}

}  // namespace
