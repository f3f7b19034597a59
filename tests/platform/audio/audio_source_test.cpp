/*
 * Checks audio sources by what is heard: known samples are written to WAV files, loaded as clips,
 * played through a source and compared with the frames that MixCapture records from the mixer.
 * Constant clips show volume and overlap as exact sums, and ramp clips show the position in the
 * clip. The mixer runs alongside the test, so a test waits for a captured value before it acts,
 * and skips two buffers after a change before it judges the result. The device, the capture and
 * the engine are shared by all steps of a test.
 */
#include "audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/audio_device.h"
#include "audio_test_support.h"
#include "engine/engine.h"

namespace {

using audio::AudioClip;
using audio::AudioSource;
using audio_test::MaxAbs;
using audio_test::Samples;
using audio_test::WaitUntil;

// Clips are written at the device's own rate, which SetUp asserts, so samples are not resampled
// and can be compared exactly.
constexpr int kRate = 48000;

class AudioSourceTest : public audio_test::AudioTestBase {
 protected:
  void SetUp() override {
    AudioTestBase::SetUp();
    device_ = std::make_unique<audio::AudioDevice>();
    ASSERT_TRUE(device_->IsOpen());
    ASSERT_EQ(device_->Frequency(), kRate);
    capture_ = std::make_unique<audio_test::MixCapture>(device_->OutputChannels());
  }
  // The capture goes first, so that it removes its mixer hook while the device is still open. The
  // engine is a member and outlives both.
  void TearDown() override {
    capture_.reset();
    device_.reset();
    AudioTestBase::TearDown();
  }

  AudioSource& MakeSource(const std::string& name = "speaker") {
    return engine_.CreateObject(name).AddComponent<AudioSource>();
  }
  // Every frame at `level` (16-bit), `seconds` long.
  std::shared_ptr<AudioClip> LevelClip(const std::string& name, double seconds,
                                       std::int16_t level = 1000) {
    // Half a second gives 24000 frames; a fraction of a frame is dropped.
    const int frames = static_cast<int>(seconds * kRate);
    return AudioClip::Load(
        WriteWavFile(name, kRate, 2, audio_test::ConstantLevel(frames, 2, level)));
  }
  // Sample value 1 + frame / 16: the captured value tells where in the clip the mix was.
  std::shared_ptr<AudioClip> RampClip(const std::string& name, int frames) {
    return AudioClip::Load(WriteWavFile(name, kRate, 2, audio_test::PositionRamp(frames, 2)));
  }
  // Frames mixed after a change has surely reached the mixer: one pass may already be under
  // way when it is made.
  Samples FramesAfterChange(std::size_t changed_at, std::size_t count) {
    return capture_->Range(changed_at + 2 * static_cast<std::size_t>(device_->BufferFrames()),
                           count);
  }
  // Returns everything since the capture began, so a test that counts frames needs a fresh
  // capture. The two extra buffers bring in the end of the sound. EXPECT is used because ASSERT
  // cannot leave a function that returns a value.
  Samples FramesUntilSilent(const AudioSource& source) {
    EXPECT_TRUE(WaitUntil([&] { return !source.IsPlaying(); }));
    return capture_->Range(
        0, capture_->Size() + 2 * static_cast<std::size_t>(device_->BufferFrames()));
  }

  std::unique_ptr<audio::AudioDevice> device_;
  std::unique_ptr<audio_test::MixCapture> capture_;
  engine::Engine engine_;
};

TEST_F(AudioSourceTest, ASoundPlaysOnceAtTheSourceVolumeTimesItsScale) {
  struct Case {
    const char* name;
    bool one_shot;
    float volume;
    float scale;
    bool mute;
    int level;
  };
  // The level is 1000 * volume * scale, with the product capped at 1 for one-shots: .5 * .5 gives
  // 250, while .5 * 4 = 2 is cut to 1 and gives 1000. Capping the scale alone would give 500.
  const std::vector<Case> cases = {
      {"own clip at full volume", false, 1.f, 1.f, false, 1000},
      {"own clip at half volume", false, .5f, 1.f, false, 500},
      {"own clip muted", false, 1.f, 1.f, true, 0},
      {"one-shot at full volume", true, 1.f, 1.f, false, 1000},
      {"one-shot at half volume", true, .5f, 1.f, false, 500},
      {"one-shot at half scale", true, 1.f, .5f, false, 500},
      {"one-shot volume and scale multiply", true, .5f, .5f, false, 250},
      {"one-shot scale is capped at full volume", true, .5f, 4.f, false, 1000},
      {"one-shot muted", true, 1.f, 1.f, true, 0},
  };
  auto clip = LevelClip("level", 0.1);
  ASSERT_NE(clip, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning over the old capture would construct the new one first, and the old one's
    // destructor would then remove the hook just set.
    capture_.reset();  // one capture at a time: a capture ends the mixer's post-mix hook
    capture_ = std::make_unique<audio_test::MixCapture>(device_->OutputChannels());
    auto& source = MakeSource(c.name);
    source.SetVolume(c.volume);
    source.SetMute(c.mute);

    if (c.one_shot) {
      source.PlayOneShot(clip, c.scale);
    } else {
      source.SetClip(clip);
      source.Play();
    }

    EXPECT_TRUE(source.IsPlaying());
    const Samples mixed = FramesUntilSilent(source);
    EXPECT_EQ(MaxAbs(mixed), c.level);
    // Muted cases are left out because the silence around the clip has the value 0 too and would
    // be counted.
    if (c.level > 0) {
      EXPECT_EQ(std::count(mixed.begin(), mixed.end(), c.level), clip->FrameCount())
          << "every frame of the clip is heard, once";
    }
  }
}

TEST_F(AudioSourceTest, AOneShotOverlapsTheOwnClipAndLeavesItPlaying) {
  auto& source = MakeSource();
  source.SetClip(LevelClip("music", 0.5));
  source.SetLoop(true);
  source.Play();
  // The music has to be audible first, so that the later rise to 2000 can only come from the added
  // one-shot.
  ASSERT_TRUE(WaitUntil([&] { return capture_->Last() == 1000; }));

  source.PlayOneShot(LevelClip("click", 0.1));

  EXPECT_TRUE(WaitUntil([&] { return capture_->Last() == 2000; })) << "both sound together";
  EXPECT_TRUE(WaitUntil([&] { return capture_->Last() == 1000; })) << "the one-shot ends";
  EXPECT_TRUE(source.IsPlaying());
  // The clip's constant level hides the loop's seam, so every frame must be 1000 even if the music
  // wraps around here.
  const Samples after = FramesAfterChange(capture_->Size(), 4800);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](auto s) { return s == 1000; }));
}

TEST_F(AudioSourceTest, MuteSilencesWhileThePositionGoesOn) {
  // Two seconds leave room for the whole test before the clip ends. The ramp reaches 1 + 95999 /
  // 16 = 6000, well within 16 bits.
  const int frames = 2 * kRate;
  auto& source = MakeSource();
  source.SetClip(RampClip("music", frames));
  source.Play();
  ASSERT_TRUE(WaitUntil([&] { return capture_->Last() > 100; }));

  source.SetMute(true);
  const std::int16_t before_mute = capture_->Last();
  const Samples muted = FramesAfterChange(capture_->Size(), 4800);

  // An empty result would also have a peak of 0, so the frames must be there before silence means
  // anything.
  ASSERT_EQ(muted.size(), 4800u);
  EXPECT_EQ(MaxAbs(muted), 0) << "mute silences";
  EXPECT_TRUE(source.IsPlaying()) << "a muted sound goes on";

  source.SetMute(false);
  const Samples unmuted = FramesAfterChange(capture_->Size(), 1);
  ASSERT_EQ(unmuted.size(), 1u);
  // The ramp climbs by 4800 / 16 = 300 during the muted frames. From 101 the sound must be past
  // 401; a restarted one would be near 1 and a paused one near 101.
  EXPECT_GT(unmuted[0], before_mute + 4800 / 16) << "heard again further on, not restarted";
}

TEST_F(AudioSourceTest, LoopingMusicPlayedAgainRestartsFromItsBeginning) {
  const int frames = kRate / 2;
  // For 24000 frames this is 1 + 23999 / 16 = 1500. The loop's seam is then the pair 1500, 1, and
  // the window awaited below is 501 to 749.
  const std::int16_t end = audio_test::RampEnd(frames);
  auto& source = MakeSource("music");
  source.SetClip(RampClip("music", frames));
  source.SetLoop(true);
  source.Play();
  // Into the second pass, halfway through: the loop went round once and is far from its end.
  ASSERT_TRUE(WaitUntil([&] {
    const Samples all = capture_->From(0);
    const bool looped = std::adjacent_find(all.begin(), all.end(), [&](auto a, auto b) {
                          return a == end && b == 1;
                        }) != all.end();
    return looped && capture_->Last() > end / 3 && capture_->Last() < end / 2;
  }));
  // The search starts at a frame from before the second Play, so the value on the near side of the
  // jump is included.
  const std::size_t last_frame_before = capture_->Size() - 1;

  source.Play();

  Samples after;
  // Finds the last frame before the jump. A step from the end value to 1 is the ordinary loop, and
  // 1 followed by 1 lies inside the first ramp step, so neither counts.
  auto restart = [&] {
    return std::adjacent_find(after.begin(), after.end(),
                              [&](auto a, auto b) { return b == 1 && a != end && a != 1; });
  };
  ASSERT_TRUE(WaitUntil([&] {
    after = capture_->From(last_frame_before);
    // The iterator stands on the old frame, so more than 32 elements are needed for the 32 new
    // ones compared below.
    return restart() != after.end() && after.end() - restart() > 32;
  })) << "the music jumps back to its first frame from the middle";
  const auto from = restart() + 1;
  EXPECT_TRUE(std::equal(from, from + 32, audio_test::PositionRamp(32, 1).begin()))
      << "and goes on from there";
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesReachSoundsAlreadyPlaying) {
  auto& source = MakeSource();
  source.SetClip(LevelClip("music", 0.5));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(LevelClip("long", 2.0));
  ASSERT_TRUE(WaitUntil([&] { return capture_->Last() == 2000; }));

  source.SetVolume(0.25f);

  // Both sounds must follow the change: (1000 + 1000) * 0.25 = 500. If the one-shot kept its old
  // volume, the sum would be 1250.
  const Samples after = FramesAfterChange(capture_->Size(), 2400);
  // all_of holds for an empty range, so missing frames are ruled out first.
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](auto s) { return s == 500; }));
}

TEST_F(AudioSourceTest, StopSilencesEverythingTheSourcePlays) {
  auto& source = MakeSource();
  source.SetClip(LevelClip("music", 0.5));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(LevelClip("long", 2.0));
  ASSERT_TRUE(WaitUntil([&] { return capture_->Last() == 2000; }));

  // The loop and the two-second one-shot would both still be playing here, so the silence has to
  // come from Stop. The voice count is read without waiting: the voices must be free when Stop
  // returns.
  source.Stop();

  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(device_->PlayingVoiceCount(), 0);
  EXPECT_EQ(MaxAbs(FramesAfterChange(capture_->Size(), 2400)), 0);
}

TEST_F(AudioSourceTest, ASourceLeavesAnotherSourcesSoundOnAReusedVoiceAlone) {
  auto& first = MakeSource("first");
  auto& second = MakeSource("second");
  first.PlayOneShot(LevelClip("click", 0.02));
  // Once the click has ended its voice is free, and the music can be given the same one.
  ASSERT_TRUE(WaitUntil([&] { return !first.IsPlaying(); }));
  second.SetClip(LevelClip("music", 0.5));
  second.SetLoop(true);
  second.Play();

  EXPECT_FALSE(first.IsPlaying());
  // If the first source still acted on its former voice, these two calls would stop or silence the
  // second source's music.
  first.Stop();
  first.SetVolume(0.f);

  EXPECT_TRUE(second.IsPlaying());
  const Samples after = FramesAfterChange(capture_->Size(), 2400);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](auto s) { return s == 1000; }));
}

TEST_F(AudioSourceTest, AnotherClipStopsTheOwnClipAndTheSameClipDoesNot) {
  auto music = LevelClip("music", 0.5);
  auto& source = MakeSource();
  source.SetClip(music);
  source.SetLoop(true);
  source.Play();

  // Setting the clip already held must not interrupt it; only a different one ends the playback.
  source.SetClip(music);
  EXPECT_TRUE(source.IsPlaying());

  source.SetClip(LevelClip("other", 0.5));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingStopsTheSounds) {
  struct Case {
    const char* name;
    std::function<void(engine::Engine&, AudioSource&)> end;
  };
  const std::vector<Case> cases = {
      {"object deactivated", [](auto&, auto& s) { s.Owner().SetActive(false); }},
      {"component disabled", [](auto&, auto& s) { s.SetEnabled(false); }},
      {"object destroyed",
       [](auto& e, auto& s) {
         e.Destroy(s.Owner());
         e.Step(0.02);
       }},
  };
  auto music = LevelClip("music", 0.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& source = MakeSource(c.name);
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(music);
    // One voice plays the looping clip and one the one-shot. The count covers the whole device, so
    // each case must have freed both before the next begins.
    ASSERT_EQ(device_->PlayingVoiceCount(), 2);

    // The source may no longer exist after this call, so only the device and the capture are asked
    // from here on.
    c.end(engine_, source);

    EXPECT_EQ(device_->PlayingVoiceCount(), 0);
    EXPECT_EQ(MaxAbs(FramesAfterChange(capture_->Size(), 2400)), 0);
  }
}

TEST_F(AudioSourceTest, AnInactiveSourceStartsNothingAndWarns) {
  auto& source = MakeSource("idle");
  source.SetClip(LevelClip("music", 0.5));
  source.SetEnabled(false);

  source.Play();
  // Disabling keeps the clip, so it can be passed on here. Each of the two refused calls logs its
  // own warning.
  source.PlayOneShot(source.Clip());

  EXPECT_EQ(device_->PlayingVoiceCount(), 0);
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_NE(warnings_[0].find("\"idle\""), std::string::npos) << warnings_[0];
}

TEST_F(AudioSourceTest, SourcesOutlivingTheDeviceStayQuiet) {
  auto& source = MakeSource("speaker");
  source.SetClip(LevelClip("music", 0.5));
  source.SetLoop(true);
  source.Play();
  // As in TearDown, the capture must end before the device does.
  capture_.reset();

  device_.reset();

  EXPECT_FALSE(source.IsPlaying());
  source.SetVolume(0.5f);
  source.Stop();
  source.Play();
  // The count covers all calls since the device closed: only Play reports an error, while
  // IsPlaying, SetVolume and Stop stay silent.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("no audio device"), std::string::npos) << errors_[0];
  // Destroying the source must work without a device too.
  engine_.Destroy(source.Owner());
  engine_.Step(0.02);
}

}  // namespace
