// haptics/haptic_backend.h: the vibration output of the device: a pulse of a duration and an
// amplitude, or the platform's default vibration. A device back end (haptics/sdl_haptics.h)
// or the recording one (haptics/recording_haptics.h) implements it; the vibration module
// plays through the current one (haptics/haptics.h).
#pragma once

#include <string_view>

namespace haptics {

// One vibration pulse.
struct Pulse {
  int duration_ms = 0;  // how long it lasts
  int amplitude = 0;    // its strength, 1 (faintest) to 255 (strongest)

  friend bool operator==(const Pulse&, const Pulse&) = default;
};

// The platform's default vibration, for back ends that have none of their own.
inline constexpr Pulse kDefaultPulse{400, 255};

class HapticBackend {
 public:
  virtual ~HapticBackend() = default;

  virtual std::string_view Name() const = 0;     // for logs: "recording", "SDL haptic: <device>"
  virtual bool IsSupported() const = 0;          // the device can vibrate
  virtual void Vibrate(const Pulse& pulse) = 0;  // one pulse; amplitudes are clamped to 1..255
  virtual void VibrateDefault() = 0;             // the platform's default vibration
};

}  // namespace haptics
