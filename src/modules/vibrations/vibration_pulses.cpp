/*
 * Maps a haptic kind to its fixed pulse, duration first and amplitude second.
 */
#include "modules/vibrations/vibration_pulses.h"

namespace Quenby::Common::Modules::Vibrations {

haptics::Pulse VibrationPulses::For(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection:
      return {10, 60};
    case HapticTypes::LightImpact:
      return {15, 90};
    case HapticTypes::MediumImpact:
      return {25, 150};
    case HapticTypes::HeavyImpact:
      return {35, 255};
    case HapticTypes::Success:
      return {30, 120};
    case HapticTypes::Warning:
      return {45, 180};
    case HapticTypes::Failure:
      return {60, 220};
    case HapticTypes::None:
      break;
  }
  // Reached by None and by values outside the enum, so every input yields a pulse and None is not
  // silent.
  return {10, 10};
}

}  // namespace Quenby::Common::Modules::Vibrations
