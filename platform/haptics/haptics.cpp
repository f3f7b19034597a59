/*
 * Keeps the process's single vibration back end in a static slot that starts with a recording one.
 */
#include "haptics/haptics.h"

#include <string>

#include "haptics/sdl_haptics.h"
#include "logging/log.h"

namespace haptics {

namespace {
std::unique_ptr<HapticBackend>& Slot() {
  static std::unique_ptr<HapticBackend> backend = std::make_unique<RecordingHaptics>();
  return backend;
}
}  // namespace

HapticBackend& Haptics::Current() {
  return *Slot();
}

RecordingHaptics* Haptics::Recording() {
  return dynamic_cast<RecordingHaptics*>(Slot().get());
}

void Haptics::Install(std::unique_ptr<HapticBackend> backend) {
  // Null becomes a recorder, so Current() can dereference the slot; replacing destroys the old
  // back end, ending references to it.
  Slot() = backend ? std::move(backend) : std::make_unique<RecordingHaptics>();
}

HapticBackend& Haptics::OpenDevice() {
  Install(SdlHaptics::TryOpen());
  logging::LogInfo("haptics: " + std::string(Current().Name()));
  return Current();
}

}  // namespace haptics
