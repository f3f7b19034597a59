// modules/vibrations/vibration_info.h: one authored vibration of the vibrations
// configuration: the id it is played by and the kind of feedback it gives.
#pragma once

#include <string>

#include "assets/fields.h"
#include "modules/vibrations/haptic_types.h"

namespace Quenby::Common::Modules::Vibrations {

struct VibrationInfo {
  std::string description;                    // for authors
  int id = 0;                                 // what PlayVibration asks for
  HapticTypes type = HapticTypes::Selection;  // the pulse it plays (see VibrationPulses)

  static void Describe(assets::Fields<VibrationInfo>& f) {
    f.Add("description", &VibrationInfo::description)
        .Add("id", &VibrationInfo::id)
        .Add("type", &VibrationInfo::type);
  }
};

}  // namespace Quenby::Common::Modules::Vibrations
