// game/managers/sound_type.h: the kinds of sound and music the game plays by type. The sound
// configuration maps each type to a clip; the sound manager (MSound) plays them through CSound.
#pragma once

#include <cstdint>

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

}  // namespace Tidewell::Playkit::Managers
