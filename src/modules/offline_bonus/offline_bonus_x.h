// modules/offline_bonus/offline_bonus_x.h: the offline bonus module, a behaviour on the
// production scene. It turns an absence (measured on the since-boot clock, so changing the
// wall clock earns nothing) into coins: rate × seconds away, the seconds capped at
// maxWaitDays, the amount optionally capped, nothing for absences up to
// secondsForGenerateBonus. It registers COfflineBonusX in Modules::All() without keeping the
// handle. The game registers it; any consumer may ask.
#pragma once

#include <memory>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "modules/offline_bonus/c_offline_bonus_x.h"
#include "modules/offline_bonus/offline_bonus_config.h"
#include "rx/disposable.h"

namespace Quenby::Common::Modules::OfflineBonus {

class OfflineBonusX : public engine::Behaviour {
 public:
  static constexpr int HoursInDay = 24;
  static constexpr int SecondsInHour = 3600;

  OfflineBonusX() = default;
  // The configuration as the scene would set it; null uses the defaults.
  explicit OfflineBonusX(std::shared_ptr<const OfflineBonusConfig> config);

  static void Describe(assets::Fields<OfflineBonusX>& f);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  const OfflineBonusConfig& Config() const;
  float GetPassedSeconds(float lastPlayTime) const;
  void GenerateOfflineBonus(const BonusRequest& request) const;
  void GenerateOfflineBonusDouble(const BonusRequestDouble& request) const;

  std::shared_ptr<const OfflineBonusConfig> _config;
  std::shared_ptr<COfflineBonusX> _contract;
  rx::DisposableBag _lifetimeDisposables;
};

}  // namespace Quenby::Common::Modules::OfflineBonus
