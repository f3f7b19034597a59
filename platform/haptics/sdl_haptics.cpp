/*
 * Finds the first SDL haptic device that can be opened and can rumble, then plays pulses on it as
 * simple rumble effects.
 */
#include "haptics/sdl_haptics.h"

#include <SDL.h>

#include <algorithm>

#include "logging/log.h"

namespace haptics {

std::unique_ptr<SdlHaptics> SdlHaptics::TryOpen() {
  const bool was_initialised = SDL_WasInit(SDL_INIT_HAPTIC) != 0;
  if (!was_initialised && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (!device) continue;
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      const char* name = SDL_HapticName(i);
      return std::unique_ptr<SdlHaptics>(
          new SdlHaptics(device, std::string("SDL haptic: ") + (name ? name : "device")));
    }
    // A device that cannot rumble is closed before the next one is tried.
    SDL_HapticClose(device);
  }
  if (!was_initialised) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

SdlHaptics::SdlHaptics(SDL_Haptic* device, std::string name)
    : device_(device), name_(std::move(name)) {}

SdlHaptics::~SdlHaptics() {
  // The device is closed first, while its subsystem is still running.
  SDL_HapticClose(device_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Vibrate(const Pulse& pulse) {
  // Amplitude 51 becomes strength 0.2, and 0 is raised to 1/255.
  const float strength = static_cast<float>(std::clamp(pulse.amplitude, 1, 255)) / 255.f;
  // Without the lower bound a negative duration would wrap to a huge unsigned length.
  const auto length = static_cast<Uint32>(std::max(pulse.duration_ms, 0));
  if (SDL_HapticRumblePlay(device_, strength, length) != 0)
    logging::LogWarning(std::string("haptics: rumble failed: ") + SDL_GetError());
}

void SdlHaptics::VibrateDefault() {
  Vibrate(kDefaultPulse);
}

}  // namespace haptics
