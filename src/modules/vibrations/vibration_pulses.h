// modules/vibrations/vibration_pulses.h: the pulse each kind of haptic feedback plays, so a
// tap on a button, a paint-ball hit and a purchase feel different:
//   kind          duration  amplitude (1..255)
//   None           10 ms      10   the plainest tick
//   Selection      10 ms      60   interface feedback: a crisp, light tick
//   LightImpact    15 ms      90   a paint ball hitting: felt, not tiring when repeated
//   MediumImpact   25 ms     150   a button press
//   HeavyImpact    35 ms     255   a strong knock
//   Success        30 ms     120   a purchase, a won level
//   Warning        45 ms     180
//   Failure        60 ms     220   the longest: something went wrong
// Pulses stay short because the manager allows a new one every 11 ms.
#pragma once

#include "haptics/haptic_backend.h"
#include "modules/vibrations/haptic_types.h"

namespace Quenby::Common::Modules::Vibrations {

class VibrationPulses {
 public:
  VibrationPulses() = delete;

  static haptics::Pulse For(HapticTypes type);  // the table above; None for unknown kinds
};

}  // namespace Quenby::Common::Modules::Vibrations
