/*
 * Turns requests on the contract into haptic calls. PlayVibration passes both switches, looks the
 * id up in the configuration, applies the minimum interval and plays the pulse of its kind.
 * PlayVibrate is a shorter path that needs only VibrationsEnabled and a supporting device, with no
 * configuration, interval or CanVibrate involved.
 */
#include "modules/vibrations/vibrations_manager.h"

#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "haptics/haptics.h"
#include "modules/vibrations/vibration_pulses.h"
#include "rx/clock.h"

namespace Quenby::Common::Modules::Vibrations {

using Tidewell::Utils::TidewellLog;

VibrationsManager::VibrationsManager(std::shared_ptr<const VibrationsConfig> config, bool enableLog)
    : _config(std::move(config)), _enableLog(enableLog) {}

void VibrationsManager::Describe(assets::Fields<VibrationsManager>& f) {
  f.Add("_config", &VibrationsManager::_config).Add("_enableLog", &VibrationsManager::_enableLog);
}

void VibrationsManager::OnActivate() {
  _contract = Extensions::Get<CVibrationsManager>(this);
  // Overwrites the value at each activation, so a stored player choice has to be applied after
  // this.
  _contract->VibrationsEnabled.SetValue(true);
  _lifetimeDisposables.Add(
      _contract->PlayVibration.Subscribe([this](int id) { PlayVibration(id); }));
  _lifetimeDisposables.Add(_contract->PlayVibrate.Subscribe([this] { PlayVibrate(); }));
  // Not kept: the module stays registered for the rest of the run.
  if (All().Resolve<CVibrationsManager>() != _contract) All().Register(_contract);
}

void VibrationsManager::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

void VibrationsManager::PlayVibration(int vibrationId) {
  // Tested first, so a blocked request neither logs a warning nor moves the time of the last
  // request.
  if (!_contract->CanVibrate.Value() || !_contract->VibrationsEnabled.Value()) return;
  // A missing configuration is treated like an unknown id: a warning and no pulse.
  const VibrationInfo* info = _config ? _config->Find(vibrationId) : nullptr;
  if (!info) {
    TidewellLog::LogWarningFormat("There is no config data for #id = {0}# vibration.", vibrationId);
    return;
  }
  const auto now = static_cast<float>(rx::MainClock().UnscaledTime());
  // Requests at 1.000, 1.008 and 1.016 seconds play only the first pulse: the third is measured
  // from the second, 8 ms earlier, and not from the pulse that played.
  if (now - _lastVibrationStartTime > kMinimumInterval)
    haptics::Haptics::Current().Vibrate(VibrationPulses::For(info->type));
  // Also when the pulse was skipped: a steady stream of close requests keeps suppressing.
  _lastVibrationStartTime = now;
  if (_enableLog) TidewellLog::LogFormat("Played #id = {0}# vibration clip.", vibrationId);
}

void VibrationsManager::PlayVibrate() {
  if (!_contract->VibrationsEnabled.Value() || !haptics::Haptics::Current().IsSupported()) return;
  haptics::Haptics::Current().VibrateDefault();
  if (_enableLog) TidewellLog::Log("Played \"vibrate\" clip.");
}

}  // namespace Quenby::Common::Modules::Vibrations
