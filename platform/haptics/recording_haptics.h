// haptics/recording_haptics.h: the back end of machines without a vibration motor (desktop,
// CI): it records every request instead of vibrating, so tests and the developer panel can
// read what would have been felt.
#pragma once

#include <string_view>
#include <vector>

#include "haptics/haptic_backend.h"

namespace haptics {

// One recorded request.
struct HapticRecord {
  bool is_default = false;  // the default vibration rather than a pulse
  Pulse pulse;              // the pulse (kDefaultPulse for the default vibration)

  friend bool operator==(const HapticRecord&, const HapticRecord&) = default;
};

class RecordingHaptics final : public HapticBackend {
 public:
  // `supported` is what IsSupported reports (a phone without a motor says false).
  explicit RecordingHaptics(bool supported = true) : supported_(supported) {}

  std::string_view Name() const override { return "recording"; }
  bool IsSupported() const override { return supported_; }
  void Vibrate(const Pulse& pulse) override;
  void VibrateDefault() override;

  const std::vector<HapticRecord>& Log() const { return log_; }  // oldest first
  void Clear() { log_.clear(); }

 private:
  bool supported_;
  std::vector<HapticRecord> log_;
};

}  // namespace haptics
