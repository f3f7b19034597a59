// game/configs/music_clip_settings.h: the game's music track in the sound configuration,
// looped by the sound manager (MSound) while sound is on.
#pragma once

#include "game/configs/audio_clip_settings.h"
#include "game/managers/sound_type.h"

namespace Tidewell::Playkit::Configs {

class MusicClipSettings : public TypedClipSettings<Managers::MusicType> {};

}  // namespace Tidewell::Playkit::Configs
