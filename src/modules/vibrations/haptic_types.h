// modules/vibrations/haptic_types.h: the kinds of haptic feedback a vibration can be
// authored with (VibrationInfo::type, SpecialButton::VibroType).
#pragma once

#include <cstdint>

namespace Quenby::Common::Modules::Vibrations {

enum class HapticTypes : std::int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};

}  // namespace Quenby::Common::Modules::Vibrations
