/*
 * Checks that the scene supplied each configuration asset and publishes them together, or not at
 * all. Activation first gathers the names of unset fields; a single gap ends it with one logged
 * message. Otherwise it fills the contract and registers it, which releases the managers waiting
 * for CConfig.
 */
#include "game/managers/m_config.h"

#include <string>

#include "frame/app.h"
#include "frame/contract_extension.h"
#include "frame/tidewell_log.h"
#include "logging/log.h"

namespace Tidewell::Playkit::Managers {

MConfig::MConfig(std::shared_ptr<const Configs::CoreConfig> core,
                 std::shared_ptr<const Configs::ColorConfig> color, CConfig::PageList pages,
                 std::shared_ptr<const Configs::UpgradesConfig> upgrades,
                 std::shared_ptr<const GameGraphics::QualityConfig> quality)
    : coreConfig(std::move(core)),
      colorConfig(std::move(color)),
      collectionConfig(std::move(pages)),
      upgradeConfig(std::move(upgrades)),
      qualityConfig(std::move(quality)) {}

// These names tie the scene's fields to the members; OnActivate repeats them in its message, so
// rename both together.
void MConfig::Describe(assets::Fields<MConfig>& f) {
  f.Add("coreConfig", &MConfig::coreConfig)
      .Add("colorConfig", &MConfig::colorConfig)
      .Add("collectionConfig", &MConfig::collectionConfig)
      .Add("upgradeConfig", &MConfig::upgradeConfig)
      .Add("qualityConfig", &MConfig::qualityConfig);
}

void MConfig::OnActivate() {
  std::string missing;
  // Joins the names with commas, so one message lists all gaps: without the first and last asset
  // it reads "coreConfig, qualityConfig".
  auto need = [&missing](bool set, const char* field) {
    if (!set) missing += (missing.empty() ? "" : ", ") + std::string(field);
  };
  need(coreConfig != nullptr, "coreConfig");
  need(colorConfig != nullptr, "colorConfig");
  need(!collectionConfig.empty(), "collectionConfig");
  // Each null page adds its own entry, so two of them show up twice in the message.
  for (const auto& page : collectionConfig) need(page != nullptr, "collectionConfig (a page)");
  need(upgradeConfig != nullptr, "upgradeConfig");
  need(qualityConfig != nullptr, "qualityConfig");
  if (!missing.empty()) {
    // Every manager would read these; publishing half a configuration would crash them.
    const std::string message =
        "[MConfig] the configuration is incomplete, not published: " + missing + " not set";
    logging::LogError(message);
    Utils::TidewellLog::LogError(message);
    return;
  }

  // Registration comes last because a waiting manager may read the values as soon as it resolves
  // the contract.
  _contract = Quenby::Common::Extensions::Get<CConfig>(this);
  _contract->CoreConfig.SetValue(coreConfig);
  _contract->ColorConfig.SetValue(colorConfig);
  _contract->CollectionPagesConfig.SetValue(collectionConfig);
  _contract->UpgradeConfig.SetValue(upgradeConfig);
  _contract->QualityConfig.SetValue(qualityConfig);
  _lifetimeDisposables.Add(App::Common().Register(_contract));
}

// Drops the registration held in the bag.
void MConfig::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

}  // namespace Tidewell::Playkit::Managers
