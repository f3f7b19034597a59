/*
 * Appends requests to the log, raising negative durations to 0 and clamping amplitudes, so 0 is
 * recorded as 1.
 */
#include "haptics/recording_haptics.h"

#include <algorithm>

namespace haptics {

void RecordingHaptics::Vibrate(const Pulse& pulse) {
  log_.push_back({false, {std::max(pulse.duration_ms, 0), std::clamp(pulse.amplitude, 1, 255)}});
}

void RecordingHaptics::VibrateDefault() {
  log_.push_back({true, kDefaultPulse});
}

}  // namespace haptics
