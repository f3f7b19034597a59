// game/managers/m_config.h: the configuration manager, a behaviour on the production scene.
// It holds the configuration assets set in the scene and, on activation, publishes them
// through CConfig in App::Common(); it waits for nothing, so CConfig is the first game
// contract. A scene that leaves an asset unset is an authoring error: it is logged (also to
// stderr) and CConfig is not registered, so nothing that needs configuration starts.
#pragma once

#include <memory>
#include <vector>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "game/managers/c_config.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Managers {

class MConfig : public engine::Behaviour {
 public:
  MConfig() = default;
  // The assets as the scene would set them (for code that builds the manager itself).
  MConfig(std::shared_ptr<const Configs::CoreConfig> core,
          std::shared_ptr<const Configs::ColorConfig> color, CConfig::PageList pages,
          std::shared_ptr<const Configs::UpgradesConfig> upgrades,
          std::shared_ptr<const GameGraphics::QualityConfig> quality);

  static void Describe(assets::Fields<MConfig>& f);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::shared_ptr<const Configs::CoreConfig> coreConfig;
  std::shared_ptr<const Configs::ColorConfig> colorConfig;
  CConfig::PageList collectionConfig;
  std::shared_ptr<const Configs::UpgradesConfig> upgradeConfig;
  std::shared_ptr<const GameGraphics::QualityConfig> qualityConfig;
  std::shared_ptr<CConfig> _contract;
  rx::DisposableBag _lifetimeDisposables;
};

}  // namespace Tidewell::Playkit::Managers
