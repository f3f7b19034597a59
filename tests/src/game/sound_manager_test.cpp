/*
 * Drives the sound manager through the commands it registers and checks what its audio sources
 * then do: clip, volume, mute and playing state. The fixture's constructor writes the wave files
 * and the JSON configuration to a temporary folder and loads them through the shared asset
 * database. Each test then calls Start, which stores the sound preference, builds the three
 * sources and the manager, and starts them. Results are read from the source pointers, from the
 * captured log or from the device's mixed output.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "assets/database.h"
#include "assets/registry.h"
#include "audio/audio_device.h"
#include "audio/audio_source.h"
#include "audio_test_support.h"
#include "game/configs/register_config_types.h"
#include "game/configs/sound_config.h"
#include "game/managers/c_sound.h"
#include "game/managers/m_sound.h"
#include "game_test_support.h"

namespace game_test {
namespace {

using Managers::SoundType;

// The ramp below lasts 4 × 48000 = 192000 frames; at one step per 16 frames it peaks at 12000,
// which still fits a 16-bit sample. The click lasts a tenth of that rate, 4800 frames.
constexpr int kRate = 48000;

// The sound manager with its three sources, on a sound configuration loaded from files:
// the music is a position ramp (its samples tell where it plays), the click and the splat
// are tones, the win jingle's file cannot be decoded.
class SoundManager : public GameTest {
 protected:
  SoundManager() {
    device_ = std::make_unique<audio::AudioDevice>();
    const auto sounds = assets_.Path() / "sounds";
    std::filesystem::create_directories(sounds);
    audio_test::WriteWav(sounds / "music.wav", kRate, 1, audio_test::PositionRamp(kRate * 4, 1));
    audio_test::WriteWav(sounds / "click.wav", kRate, 1,
                         audio_test::SineTone(kRate / 10, 1, kRate, 800, 0.5));
    std::ofstream(sounds / "broken.wav") << "this is not a sound\n";
    std::ofstream(assets_.Path() / "sound_config.json") << R"({
      "type": "SoundConfig",
      "fields": {
        "music": {"clip": "sounds/music.wav", "volume": 0.4},
        "soundClips": [
          {"type": "LevelComplete", "clip": "sounds/broken.wav"},
          {"type": "ButtonClick", "clip": "sounds/click.wav", "volume": 0.7},
          {"type": "CollisionSound", "clip": "sounds/click.wav", "volume": 0.5}
        ]
      }
    })";
    // The configuration names its type in JSON, so the types are registered and the root is set
    // before Load.
    Tidewell::Playkit::Configs::RegisterConfigTypes(assets::Registry::Main());
    assets::Database::Main().SetRoot(assets_.Path());
    config_ = assets::Database::Main().Load<Configs::SoundConfig>("sound_config.json");
  }
  // Members of this class are destroyed before those of the base class, so without the explicit
  // ShutDown the device would go first.
  ~SoundManager() override {
    assets::Database::Main().SetRoot({});
    ShutDown();
  }

  // The preference is stored before the manager is added, so that the manager finds it when it
  // starts; a test that needs sound off from the beginning relies on this order.
  void Start(bool sound_on = true) {
    Store().SetInt(Managers::MData::PrefsNames::SOUND, sound_on ? 1 : 0);
    music_ = &Add<audio::AudioSource>("Music");
    sounds_ = &Add<audio::AudioSource>("Sounds");
    looped_ = &Add<audio::AudioSource>("Looped");
    Add<Managers::MSound>("MSound", config_, music_, sounds_, looped_);
    StartAll();
  }
  std::shared_ptr<Managers::CSound> Sound() const {
    return Tidewell::Playkit::App::Common().Resolve<Managers::CSound>();
  }
  // The engine goes before the device its sources play on.
  void ShutDown() {
    Restart();
    device_.reset();
  }

  TempDir assets_;
  std::unique_ptr<audio::AudioDevice> device_;
  std::shared_ptr<const Configs::SoundConfig> config_;
  // Null until Start has run. They point at components held by the engine's objects, so they must
  // not be used after ShutDown.
  audio::AudioSource* music_ = nullptr;
  audio::AudioSource* sounds_ = nullptr;
  audio::AudioSource* looped_ = nullptr;
};

TEST_F(SoundManager, MusicLoopsAtItsVolumeAsSoonAsTheManagerIsActive) {
  Start();
  ASSERT_NE(Sound(), nullptr);
  ASSERT_NE(music_->Clip(), nullptr);
  EXPECT_EQ(music_->Clip()->Name(), "music");
  EXPECT_TRUE(music_->Loop());
  EXPECT_TRUE(music_->IsPlaying());
  EXPECT_FLOAT_EQ(music_->Volume(), 0.4f);
  EXPECT_FALSE(music_->Mute());
}

TEST_F(SoundManager, SoundOffMutesEverySourceAndStartsNoSound) {
  Start(/*sound_on=*/false);
  for (auto* source : {music_, sounds_, looped_}) EXPECT_TRUE(source->Mute());
  EXPECT_FALSE(music_->IsPlaying()) << "music starts only when sound is on";
  // Clearing here limits the check below to this one command: with sound off a request is dropped
  // silently, not reported as a missing sound.
  logs.Clear();
  Sound()->PlaySound.Execute(SoundType::CollisionSound);
  EXPECT_FALSE(sounds_->IsPlaying());
  EXPECT_TRUE(logs.Lines().empty());

  Data()->SoundEnabled.SetValue(true);
  for (auto* source : {music_, sounds_, looped_}) EXPECT_FALSE(source->Mute());
  Sound()->PlaySound.Execute(SoundType::ButtonClick);
  EXPECT_TRUE(sounds_->IsPlaying());
}

TEST_F(SoundManager, SwitchingSoundOffAndOnAgainRestartsTheMusicFromItsBeginning) {
  // The capture starts before the music does, so it holds the ramp from its first samples.
  audio_test::MixCapture capture(device_->OutputChannels());
  Start();
  // Half a second into the ramp its samples, at volume 0.4, are above 0.4 × 24000 / 16 = 600.
  ASSERT_TRUE(audio_test::WaitUntil([&] { return capture.Last() > 600; }));
  Data()->SoundEnabled.SetValue(false);
  EXPECT_TRUE(music_->Mute());
  Data()->SoundEnabled.SetValue(true);
  const std::size_t switched = capture.Size();
  // The window begins two buffers after the switch, so that mixing already under way is not
  // measured. With a buffer of 1024 frames, for example, the limit is 0.4 × (1 + 4096 / 16) + 2 =
  // 104.8, far below the 600 already passed, so music that resumed where it stopped would fail.
  const audio_test::Samples after =
      capture.Range(switched + 2 * static_cast<std::size_t>(device_->BufferFrames()), 64);
  ASSERT_FALSE(after.empty());
  // Back near the start: two mixing passes of ramp at most, scaled by the volume 0.4.
  EXPECT_LT(audio_test::MaxAbs(after), 0.4 * (1 + 4 * device_->BufferFrames() / 16) + 2);
}

TEST_F(SoundManager, ASoundWithoutAPlayableClipIsReported) {
  Start();
  struct Case {
    SoundType type;
    const char* line;
  };
  const Case cases[] = {
      {SoundType::LevelComplete, "[MSound] LevelComplete sound is missing"},  // undecodable
      {SoundType::LevelFailed, "[MSound] LevelFailed sound is missing"},      // no entry
  };
  for (const auto& c : cases) {
    // Each case expects exactly one line, so the lines of the case before it must go.
    logs.Clear();
    Sound()->PlaySound.Execute(c.type);
    EXPECT_EQ(LinesWith("[MSound]"), std::vector<std::string>({c.line}));
    EXPECT_FALSE(sounds_->IsPlaying());
  }
}

TEST_F(SoundManager, TheLoopedSoundLoopsUntilStopped) {
  Start();
  Sound()->PlayLoopedSound.Execute(SoundType::ButtonClick);
  ASSERT_NE(looped_->Clip(), nullptr);
  EXPECT_TRUE(looped_->Loop());
  // ButtonClick and CollisionSound share one clip file, so only the volume, 0.7 against 0.5, shows
  // that the right entry was used.
  EXPECT_FLOAT_EQ(looped_->Volume(), 0.7f);
  EXPECT_TRUE(looped_->IsPlaying());
  Sound()->StopLoopedSound.Execute();
  EXPECT_FALSE(looped_->IsPlaying());
}

}  // namespace
}  // namespace game_test
