// haptics/haptics.h: the process's vibration back end. The executable calls OpenDevice once
// at start (SDL's haptic device when one exists, otherwise the recording back end); tests
// install a recording one; the vibration module plays through Current(). Main thread only.
#pragma once

#include <memory>

#include "haptics/haptic_backend.h"
#include "haptics/recording_haptics.h"

namespace haptics {

class Haptics {
 public:
  Haptics() = delete;

  // The back end in use; a recording one until something else is installed.
  static HapticBackend& Current();
  // The current back end if it records, else null (for tests and the developer panel).
  static RecordingHaptics* Recording();
  // Replaces the back end; null installs a fresh recording one.
  static void Install(std::unique_ptr<HapticBackend> backend);
  // Installs SDL's haptic device when one can rumble, otherwise a recording back end, and
  // logs which one is used.
  static HapticBackend& OpenDevice();
};

}  // namespace haptics
