// Player data with the least it needs around it: a small configuration (one page of three
// skins, one upgrade), the vibration module, a GUI contract without a manager, and the skin
// collection. For programs that drive CData without a scene: the durability test's child and
// the stored-coin benchmark. The stored settings must be set (PrefsStore) first.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "game/managers/m_collection.h"
#include "game/managers/m_config.h"
#include "game/managers/m_data.h"
#include "gui/c_gui.h"
#include "modules/vibrations/vibrations_manager.h"
#include "rx/disposable.h"

namespace game_test {

struct PlayerDataRig {
  explicit PlayerDataRig(engine::Engine& engine) {
    namespace Configs = Tidewell::Playkit::Configs;
    namespace Managers = Tidewell::Playkit::Managers;
    auto page = std::make_shared<Configs::CollectionConfig>();
    page->skinItemConfigs.resize(3);
    page->skinPrices = {100};
    auto upgrades = std::make_shared<Configs::UpgradesConfig>();
    upgrades->upgrades.push_back({0.25f, -0.01f, {100}});
    engine.CreateObject("MConfig").AddComponent<Managers::MConfig>(
        std::make_shared<Configs::CoreConfig>(), std::make_shared<Configs::ColorConfig>(),
        Managers::CConfig::PageList{page}, upgrades,
        std::make_shared<Tidewell::GameGraphics::QualityConfig>());
    engine.CreateObject("Vibrations")
        .AddComponent<Quenby::Common::Modules::Vibrations::VibrationsManager>(nullptr);
    gui = Quenby::Common::Modules::All().Register(std::make_shared<Tidewell::Gui::CGUI>());
    engine.CreateObject("MData").AddComponent<Managers::MData>();
    engine.CreateObject("MCollection").AddComponent<Managers::MCollection>();
    data = Tidewell::Playkit::App::Common().Resolve<Managers::CData>();
  }
  ~PlayerDataRig() { gui.Dispose(); }
  PlayerDataRig(const PlayerDataRig&) = delete;
  PlayerDataRig& operator=(const PlayerDataRig&) = delete;

  std::shared_ptr<Tidewell::Playkit::Managers::CData> data;  // null if player data did not start
  rx::Disposable gui;
};

}  // namespace game_test
