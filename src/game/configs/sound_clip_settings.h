// game/configs/sound_clip_settings.h: the clip of one sound type (a button click, a paint
// splat...) in the sound configuration, read by the sound manager (MSound).
#pragma once

#include "game/configs/audio_clip_settings.h"
#include "game/managers/sound_type.h"

namespace Tidewell::Playkit::Configs {

class SoundClipSettings : public TypedClipSettings<Managers::SoundType> {};

}  // namespace Tidewell::Playkit::Configs
