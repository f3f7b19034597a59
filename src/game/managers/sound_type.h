// game/managers/sound_type.h: the kinds of sound and music the game plays by type. The sound
// configuration maps each type to a clip; the sound manager (MSound) plays them through CSound.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tidewell::Playkit::Managers {

enum class SoundType : std::int32_t {
  LevelComplete = 0,   // win and fail screens
  LevelFailed = 1,     // played by nothing
  ButtonClick = 2,     // buttons, collection screen, settings menu
  FlipperClick = 3,    // played by nothing
  CollisionSound = 4,  // a paint ball hitting a paintable mesh
};

enum class MusicType : std::int32_t {
  Default = 0,
};

// The name of a value as written in the sound configuration ("LevelComplete"); "" for a
// value outside the enumeration.
constexpr std::string_view ToString(SoundType type) {
  switch (type) {
    case SoundType::LevelComplete:
      return "LevelComplete";
    case SoundType::LevelFailed:
      return "LevelFailed";
    case SoundType::ButtonClick:
      return "ButtonClick";
    case SoundType::FlipperClick:
      return "FlipperClick";
    case SoundType::CollisionSound:
      return "CollisionSound";
  }
  return "";
}

constexpr std::string_view ToString(MusicType type) {
  return type == MusicType::Default ? "Default" : "";
}

// The sound types the game plays; the sound configuration needs a clip for each.
inline constexpr SoundType kPlayedSoundTypes[] = {SoundType::LevelComplete, SoundType::ButtonClick,
                                                  SoundType::CollisionSound};

}  // namespace Tidewell::Playkit::Managers
