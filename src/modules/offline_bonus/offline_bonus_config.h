// modules/offline_bonus/offline_bonus_config.h: the limits of the offline bonus, loaded from
// assets/configs/offline_bonus_config.json and held by OfflineBonusX.
#pragma once

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/record_check.h"

namespace Quenby::Common::Modules::OfflineBonus {

class OfflineBonusConfig : public assets::ConfigAsset {
 public:
  float maxWaitDays = 3;                // the longest absence counted, in days
  bool limitMaxBonusAmount = false;     // cap the amount at maxBonusAmount
  float maxBonusAmount = 0;             // the cap
  float secondsForGenerateBonus = 300;  // an absence must be longer to earn anything

  static void Describe(assets::Fields<OfflineBonusConfig>& f) {
    f.Add("maxWaitDays", &OfflineBonusConfig::maxWaitDays)
        .Add("limitMaxBonusAmount", &OfflineBonusConfig::limitMaxBonusAmount)
        .Add("maxBonusAmount", &OfflineBonusConfig::maxBonusAmount)
        .Add("secondsForGenerateBonus", &OfflineBonusConfig::secondsForGenerateBonus);
  }
  // No negative limits.
  static void Check(const OfflineBonusConfig& config, const assets::RecordCheck& check) {
    if (config.maxWaitDays < 0) check.Fail("/maxWaitDays", "cannot be negative");
    if (config.maxBonusAmount < 0) check.Fail("/maxBonusAmount", "cannot be negative");
    if (config.secondsForGenerateBonus < 0)
      check.Fail("/secondsForGenerateBonus", "cannot be negative");
  }
};

}  // namespace Quenby::Common::Modules::OfflineBonus
