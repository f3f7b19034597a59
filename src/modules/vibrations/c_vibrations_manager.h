// modules/vibrations/c_vibrations_manager.h: the vibration module's contract in
// Modules::All(). Gameplay plays id 1 on a paint-ball hit, screens play id 0 and buttons the
// id configured on them; VibrationsEnabled is the player's switch (stored by player data).
// Header-only, so the GUI framework's buttons can use it.
#pragma once

#include "frame/contract.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Quenby::Common::Modules::Vibrations {

class CVibrationsManager : public Contract<CVibrationsManager> {
 public:
  rx::ReactiveCommand<int> PlayVibration;            // input: play the vibration with this id
  rx::ReactiveCommand<> PlayVibrate;                 // input: the device's default vibration
  rx::ReactiveProperty<bool> VibrationsEnabled;      // input and output: the player's switch
  rx::ReactiveProperty<bool> CanVibrate{true};       // input: a second gate
};

}  // namespace Quenby::Common::Modules::Vibrations
