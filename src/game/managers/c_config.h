// game/managers/c_config.h: the configuration manager's contract in App::Common(). It
// publishes the configuration assets; every other manager, system and screen awaits it and
// reads its values through the convenience getters. Nothing sets the ports after MConfig.
#pragma once

#include <memory>
#include <vector>

#include "frame/contract.h"
#include "game/configs/collection_config.h"
#include "game/configs/color_config.h"
#include "game/configs/core_config.h"
#include "game/configs/upgrades_config.h"
#include "graphics/quality_config.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Managers {

class CConfig : public Quenby::Common::Contract<CConfig> {
 public:
  using PageList = std::vector<std::shared_ptr<const Configs::CollectionConfig>>;

  // Outputs, each holding an asset.
  rx::ReactiveProperty<std::shared_ptr<const Configs::CoreConfig>> CoreConfig;
  rx::ReactiveProperty<std::shared_ptr<const Configs::ColorConfig>> ColorConfig;
  rx::ReactiveProperty<PageList> CollectionPagesConfig;  // the pages in order
  rx::ReactiveProperty<std::shared_ptr<const Configs::UpgradesConfig>> UpgradeConfig;
  rx::ReactiveProperty<std::shared_ptr<const GameGraphics::QualityConfig>> QualityConfig;

  // The ports' current values.
  const Configs::CoreConfig& Core() const { return *CoreConfig.Value(); }
  const Configs::ColorConfig& Color() const { return *ColorConfig.Value(); }
  const PageList& CollectionPages() const { return CollectionPagesConfig.Value(); }
  const Configs::UpgradesConfig& Upgrades() const { return *UpgradeConfig.Value(); }
  const GameGraphics::QualityConfig& Quality() const { return *QualityConfig.Value(); }
};

}  // namespace Tidewell::Playkit::Managers
