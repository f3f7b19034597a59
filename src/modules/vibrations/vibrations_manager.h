// modules/vibrations/vibrations_manager.h: the vibration module, a behaviour on the
// production scene. It plays vibrations by id through the current haptic back end
// (haptics/haptics.h), each with the pulse of its kind (VibrationPulses), at most one pulse
// per 11 ms and only while both switches of CVibrationsManager are on. It registers its
// contract in Modules::All() without keeping the handle; player data replaces the switch
// with the stored one.
#pragma once

#include <memory>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "modules/vibrations/c_vibrations_manager.h"
#include "modules/vibrations/vibrations_config.h"
#include "rx/disposable.h"

namespace Quenby::Common::Modules::Vibrations {

class VibrationsManager : public engine::Behaviour {
 public:
  // Requests closer together than this (seconds of unscaled time) play no new pulse.
  static constexpr float kMinimumInterval = 0.011f;

  VibrationsManager() = default;
  // The parts as the scene would set them (for code that builds the manager itself).
  explicit VibrationsManager(std::shared_ptr<const VibrationsConfig> config,
                             bool enableLog = false);

  static void Describe(assets::Fields<VibrationsManager>& f);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void PlayVibration(int vibrationId);
  void PlayVibrate();

  std::shared_ptr<const VibrationsConfig> _config;
  bool _enableLog = false;
  std::shared_ptr<CVibrationsManager> _contract;
  rx::DisposableBag _lifetimeDisposables;
  float _lastVibrationStartTime = 0;
};

}  // namespace Quenby::Common::Modules::Vibrations
