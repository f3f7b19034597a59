// game/managers/c_sound.h: the sound manager's contract in App::Common(). Everything that
// plays a sound executes one of these commands; MSound plays nothing while the player's sound
// switch is off. Header-only, so the GUI framework's buttons can use it.
#pragma once

#include "frame/contract.h"
#include "game/managers/sound_type.h"
#include "rx/reactive_command.h"

namespace Tidewell::Playkit::Managers {

class CSound : public Quenby::Common::Contract<CSound> {
 public:
  rx::ReactiveCommand<SoundType> PlaySound;        // input: play that sound once
  rx::ReactiveCommand<SoundType> PlayLoopedSound;  // input: loop it on the looped source
  rx::ReactiveCommand<> StopLoopedSound;           // input: stop the looped source
};

}  // namespace Tidewell::Playkit::Managers
