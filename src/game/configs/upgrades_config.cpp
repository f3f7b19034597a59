/*
 * Computes the value of an upgrade at a given level and validates the authored upgrades. Check
 * calls GetGunFireRate for the highest level, so validation and lookup share one formula.
 */
#include "game/configs/upgrades_config.h"

#include <string>

#include "common/errors.h"

namespace Tidewell::Playkit::Configs {

void UpgradesConfig::GunUpgrade::Describe(assets::Fields<GunUpgrade>& f) {
  f.Add("baseValue", &GunUpgrade::baseValue)
      .Add("upgradeStep", &GunUpgrade::upgradeStep)
      .Add("upgradePrices", &GunUpgrade::upgradePrices);
}

// Only the id is checked. The level is not limited to the number of prices, so the caller has to
// keep it in range. With baseValue 0.5 and upgradeStep -0.1, level 2 gives 0.5 - 0.2 = 0.3.
float UpgradesConfig::GetGunFireRate(int id, int level) const {
  if (id < 0 || id >= static_cast<int>(upgrades.size()))
    throw Common::ArgumentError("GetGunFireRate: no gun upgrade with id " + std::to_string(id));
  const GunUpgrade& upgrade = upgrades[static_cast<std::size_t>(id)];
  return upgrade.baseValue + upgrade.upgradeStep * static_cast<float>(level);
}

void UpgradesConfig::Describe(assets::Fields<UpgradesConfig>& f) {
  f.Add("upgrades", &UpgradesConfig::upgrades);
}

void UpgradesConfig::Check(const UpgradesConfig& config, const assets::RecordCheck& check) {
  if (config.upgrades.empty()) check.Fail("/upgrades", "needs at least one gun upgrade");
  for (std::size_t id = 0; id < config.upgrades.size(); ++id) {
    const std::string at = "/upgrades/" + std::to_string(id);
    const GunUpgrade& upgrade = config.upgrades[id];
    if (upgrade.upgradePrices.empty())
      check.Fail(at + "/upgradePrices", "needs at least one price");
    for (std::size_t k = 0; k < upgrade.upgradePrices.size(); ++k)
      if (upgrade.upgradePrices[k] < 0)
        check.Fail(at + "/upgradePrices/" + std::to_string(k), "a price cannot be negative");
    // The value is linear in the level: positive at both ends means positive throughout.
    const int top = static_cast<int>(upgrade.upgradePrices.size());
    // Each price buys one level, so the number of prices is the top level. With baseValue 0.5 and
    // upgradeStep -0.1, 4 prices end at 0.1 and pass, while 6 prices end at -0.1 and fail.
    const float at_top = config.GetGunFireRate(static_cast<int>(id), top);
    if (!(upgrade.baseValue > 0) || !(at_top > 0))
      check.Fail(at, "the value must stay above 0 from level 0 to level " + std::to_string(top) +
                         " (got " + std::to_string(upgrade.baseValue) + " to " +
                         std::to_string(at_top) + ")");
  }
}

}  // namespace Tidewell::Playkit::Configs
