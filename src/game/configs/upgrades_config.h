// game/configs/upgrades_config.h: the gun upgrades the player can buy. The value of upgrade
// `id` at level k is baseValue + upgradeStep × k; for the fire-rate upgrades it is the
// interval between shots, so a negative step makes each level fire faster. Loaded from
// assets/configs/upgrades_config.json and published by MConfig; the HUD's upgrade buttons
// and shooting read it.
#pragma once

#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/record_check.h"

namespace Tidewell::Playkit::Configs {

class UpgradesConfig : public assets::ConfigAsset {
 public:
  struct GunUpgrade {
    float baseValue = 0;             // the value at level 0
    float upgradeStep = 0;           // added per level
    std::vector<int> upgradePrices;  // [k]: price of level k to k + 1; count = levels to buy

    static void Describe(assets::Fields<GunUpgrade>& f);
  };

  std::vector<GunUpgrade> upgrades;  // the index is the upgrade's id

  // The value of upgrade `id` at `level`: the fire interval in seconds. An id outside
  // `upgrades` is an ArgumentError.
  float GetGunFireRate(int id, int level) const;

  static void Describe(assets::Fields<UpgradesConfig>& f);
  // At least one upgrade, each with at least one price (none negative) and a positive value
  // at every level it can reach.
  static void Check(const UpgradesConfig& config, const assets::RecordCheck& check);
};

}  // namespace Tidewell::Playkit::Configs
