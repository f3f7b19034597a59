// haptics/sdl_haptics.h: vibration through SDL's haptic devices (a game pad's or a phone's
// rumble motor). Haptics::OpenDevice (haptics/haptics.h) tries it first.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "haptics/haptic_backend.h"

struct _SDL_Haptic;

namespace haptics {

class SdlHaptics final : public HapticBackend {
 public:
  // The first haptic device that can rumble, or null when there is none (SDL's haptic
  // subsystem is then left as it was).
  static std::unique_ptr<SdlHaptics> TryOpen();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  std::string_view Name() const override { return name_; }
  bool IsSupported() const override { return true; }
  void Vibrate(const Pulse& pulse) override;  // rumble at amplitude / 255 for the duration
  void VibrateDefault() override;             // kDefaultPulse

 private:
  SdlHaptics(_SDL_Haptic* device, std::string name);

  _SDL_Haptic* device_;
  std::string name_;
};

}  // namespace haptics
