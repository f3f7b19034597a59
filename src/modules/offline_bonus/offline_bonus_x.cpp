/*
 * Answers bonus requests at once: both handlers measure the absence with GetPassedSeconds, turn it
 * into an amount with Bonus and hand that to the request's callback. The float and double paths
 * differ in the precision of the rate and the result; the absence is a float in both. The limits
 * come from Config(), which falls back to the defaults of the class.
 */
#include "modules/offline_bonus/offline_bonus_x.h"

#include <algorithm>
#include <cmath>

#include "frame/contract_extension.h"
#include "frame/modules.h"

namespace Quenby::Common::Modules::OfflineBonus {

namespace {
// The bonus of `seconds` away at `rate`, in the precision of the rate.
template <class Number>
Number Bonus(const OfflineBonusConfig& config, float seconds, Number rate) {
  // With the default threshold 300 seconds pay nothing, while 301 pay for all 301 and not only for
  // the excess. The negated test also turns a NaN absence into 0.
  if (!(seconds > config.secondsForGenerateBonus)) return 0;
  Number value = static_cast<Number>(seconds) * rate;
  if (config.limitMaxBonusAmount)
    value = std::min(value, static_cast<Number>(config.maxBonusAmount));
  // Rounded down after the cap, so a cap of 99.5 pays at most 99. A negative rate ends at 0.
  return std::floor(std::max(value, Number{0}));
}
}  // namespace

OfflineBonusX::OfflineBonusX(std::shared_ptr<const OfflineBonusConfig> config)
    : _config(std::move(config)) {}

void OfflineBonusX::Describe(assets::Fields<OfflineBonusX>& f) {
  f.Add("_config", &OfflineBonusX::_config);
}

const OfflineBonusConfig& OfflineBonusX::Config() const {
  // Static, because the method returns a reference that must outlive the call.
  static const OfflineBonusConfig defaults;
  return _config ? *_config : defaults;
}

void OfflineBonusX::OnActivate() {
  _contract = Extensions::Get<COfflineBonusX>(this);
  _lifetimeDisposables.Add(_contract->GenerateBonus.Subscribe(
      [this](const BonusRequest& request) { GenerateOfflineBonus(request); }));
  _lifetimeDisposables.Add(_contract->GenerateBonusDouble.Subscribe(
      [this](const BonusRequestDouble& request) { GenerateOfflineBonusDouble(request); }));
  // Not kept: the module stays registered for the rest of the run.
  if (All().Resolve<COfflineBonusX>() != _contract) All().Register(_contract);
}

void OfflineBonusX::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

float OfflineBonusX::GetPassedSeconds(float lastPlayTime) const {
  // A zero, negative or NaN reference counts as no absence.
  if (!(lastPlayTime > 0)) return 0;
  // The default of 3 days gives 3 * 24 * 3600 = 259200 seconds. The lower bound of 0 on it below
  // keeps the limits of std::clamp in order, which it requires.
  const float longest = Config().maxWaitDays * HoursInDay * SecondsInHour;
  // After a reboot the clock starts below the reference: the difference is negative.
  return std::clamp(_contract->GetCurrentTime() - lastPlayTime, 0.f, std::max(longest, 0.f));
}

void OfflineBonusX::GenerateOfflineBonus(const BonusRequest& request) const {
  const auto& [lastPlayTime, rate, callback] = request;
  const float bonus = Bonus(Config(), GetPassedSeconds(lastPlayTime), rate);
  // Calling an empty std::function would throw, so a request without a callback is dropped.
  if (callback) callback(bonus);
}

void OfflineBonusX::GenerateOfflineBonusDouble(const BonusRequestDouble& request) const {
  const auto& [lastPlayTime, rate, callback] = request;
  const double bonus = Bonus(Config(), GetPassedSeconds(lastPlayTime), rate);
  if (callback) callback(bonus);
}

}  // namespace Quenby::Common::Modules::OfflineBonus
