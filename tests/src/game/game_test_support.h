// The game managers' test bench: an engine, stored settings in a temporary data folder, empty
// contract containers, configuration assets built in code, the managers on scene objects of
// their own, and a record of what the game logs (frame_test::LogCapture).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "game/configs/collection_config.h"
#include "game/configs/core_config.h"
#include "game/configs/upgrades_config.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_game.h"
#include "game/managers/m_collection.h"
#include "game/managers/m_config.h"
#include "game/managers/m_data.h"
#include "game/managers/prefs_store.h"
#include "graphics/quality_config.h"
#include "gui/c_gui.h"
#include "log_capture.h"
#include "modules/vibrations/vibrations_manager.h"
#include "rx/disposable.h"
#include "settings/stored_settings.h"
#include "temp_dir.h"

namespace game_test {

namespace Configs = Tidewell::Playkit::Configs;
namespace Managers = Tidewell::Playkit::Managers;
using Managers::CCollection;
using Managers::CConfig;
using Managers::CData;
using Quenby::Common::Modules::Vibrations::CVibrationsManager;

// A collection page of `skins` skins (weights as given, 1 otherwise) and these prices.
inline std::shared_ptr<const Configs::CollectionConfig> Page(int skins, std::vector<int> prices,
                                                             std::vector<int> weights = {}) {
  auto page = std::make_shared<Configs::CollectionConfig>();
  for (int i = 0; i < skins; ++i) {
    Configs::SkinItemConfig skin;
    skin.preview.id = "sprites/skins/skin_" + std::to_string(i) + ".png";
    skin.weight = i < static_cast<int>(weights.size()) ? weights[static_cast<std::size_t>(i)] : 1;
    page->skinItemConfigs.push_back(skin);
  }
  page->skinPrices = std::move(prices);
  return page;
}

inline std::shared_ptr<const Configs::UpgradesConfig> Upgrades(int count) {
  auto upgrades = std::make_shared<Configs::UpgradesConfig>();
  for (int i = 0; i < count; ++i) upgrades->upgrades.push_back({0.25f, -0.01f, {100, 200}});
  return upgrades;
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    OpenStore();
    Restart();
  }
  ~GameTest() override {
    engine_.reset();
    Managers::PrefsStore::Set(nullptr);
    store_.reset();
    Tidewell::Playkit::App::ResetForTests();
    Quenby::Common::Modules::ResetAllForTests();
  }

  // A fresh process, as far as the game can tell: a new engine, empty containers and the
  // store opened again from its file.
  void Restart() {
    engine_.reset();
    Tidewell::Playkit::App::ResetForTests();
    Quenby::Common::Modules::ResetAllForTests();
    OpenStore();
    engine_.emplace();
  }

  settings::StoredSettings& Store() { return *store_; }
  engine::Engine& Host() { return *engine_; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(1.0 / 60.0);
  }

  // The managers, each on an object of its own, active at once.
  template <class T, class... Args>
  T& Add(const std::string& name, Args&&... args) {
    return Host().CreateObject(name).AddComponent<T>(std::forward<Args>(args)...);
  }
  Managers::MConfig& AddConfig(CConfig::PageList pages = {Page(4, {100}), Page(5, {200})},
                               int upgrades = 3) {
    return Add<Managers::MConfig>("MConfig", std::make_shared<Configs::CoreConfig>(),
                                  std::make_shared<Configs::ColorConfig>(), std::move(pages),
                                  Upgrades(upgrades),
                                  std::make_shared<Tidewell::GameGraphics::QualityConfig>());
  }
  void AddVibrations() {
    Add<Quenby::Common::Modules::Vibrations::VibrationsManager>(
        "VibrationsManager",
        std::make_shared<Quenby::Common::Modules::Vibrations::VibrationsConfig>());
  }
  // The GUI's contract, without a manager behind it.
  void AddGui() {
    gui_registration_ =
        Quenby::Common::Modules::All().Register(std::make_shared<Tidewell::Gui::CGUI>());
  }
  // The game flow's contract, without a manager behind it (the collection awaits it).
  void AddGameFlow() {
    game_registration_ =
        Tidewell::Playkit::App::Common().Register(std::make_shared<Managers::CGame>());
  }
  // Configuration, vibrations, GUI, player data, the collection and the game flow's contract:
  // everything player data needs before it binds its saving.
  void StartAll(CConfig::PageList pages = {Page(4, {100}), Page(5, {200})}, int upgrades = 3) {
    AddConfig(std::move(pages), upgrades);
    AddVibrations();
    AddGui();
    Add<Managers::MData>("MData");
    Add<Managers::MCollection>("MCollection");
    AddGameFlow();
  }

  std::shared_ptr<CData> Data() const { return Tidewell::Playkit::App::Common().Resolve<CData>(); }
  std::shared_ptr<CCollection> Collection() const {
    return Tidewell::Playkit::App::Common().Resolve<CCollection>();
  }
  std::shared_ptr<CVibrationsManager> Vibrations() const {
    return Quenby::Common::Modules::All().Resolve<CVibrationsManager>();
  }

  // The lines logged whose text contains `part`.
  std::vector<std::string> LinesWith(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& line : logs.Lines())
      if (line.text.find(part) != std::string::npos) out.push_back(line.text);
    return out;
  }

  frame_test::LogCapture logs;  // the facade's gate open; nothing written to stderr
  TempDir data_dir;

 private:
  void OpenStore() {
    Managers::PrefsStore::Set(nullptr);
    store_.reset();
    store_ = settings::StoredSettings::OpenInDir(data_dir.Path());
    Managers::PrefsStore::Set(store_.get());
  }

  std::unique_ptr<settings::StoredSettings> store_;
  std::optional<engine::Engine> engine_;
  rx::Disposable gui_registration_;
  rx::Disposable game_registration_;
};

}  // namespace game_test
