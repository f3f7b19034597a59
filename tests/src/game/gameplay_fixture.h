// The gameplay test bench: the real production scene (every manager, the gameplay systems,
// physics, paint and navigation) started by GameApp over a copy of the assets whose core
// configuration a test may change, stored settings in a temporary folder, a seeded random
// generator, and a GUI manager that records which screens the game asks for. Nothing draws.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "authoring/scene_assets.h"
#include "common/random.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "frame/app.h"
#include "frame/broadcaster.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "game/infos/level_info.h"
#include "game/infos/paintable_info.h"
#include "game/infos/player_info.h"
#include "game/infos/room_info.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_game.h"
#include "game/systems/pooled_templates.h"
#include "game_app.h"
#include "gui/c_gui.h"
#include "gui/gui_controller_base.h"
#include "gui/i_gui_manager.h"
#include "infosystems/infos.h"
#include "physics/layers.h"
#include "settings/stored_settings.h"
#include "temp_dir.h"
#include "ui/pointer_input.h"

namespace game_test {

namespace Infos = Tidewell::Playkit::Infos;
namespace Managers = Tidewell::Playkit::Managers;
using nlohmann::json;

// What the recording GUI manager hands to the init of a shown screen.
class StandInScreen : public Tidewell::Gui::GuiControllerBase {
 public:
  void Close() override {}
};

// A GUI manager that shows nothing and records what it was asked to show.
class RecordingGuiManager : public Tidewell::Gui::IGuiManager {
 public:
  struct Shown {
    std::string name;
    Tidewell::Gui::DisplayMode mode;
  };
  std::vector<Shown> shown;

  Controller* ShowGui(const Tidewell::Gui::GuiType& type, Tidewell::Gui::DisplayMode mode,
                      const std::function<void(Controller&)>& init) override {
    shown.push_back({type.name, mode});
    if (init && controller) init(*controller);
    return controller;
  }
  Controller* Show(const Tidewell::Gui::GuiType& type, Tidewell::Gui::DisplayMode mode) override {
    return ShowGui(type, mode, nullptr);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& s : shown) out.push_back(s.name);
    return out;
  }

  // What a shown screen is handed to its init (on an object of the test's engine).
  Controller* controller = nullptr;

  void AddOnBackButton(Delegate<void()>) override {}
  void RemoveOnBackButton(const Delegate<void()>&) override {}
  void AddTopChanged(Delegate<void(Controller*)>) override {}
  void RemoveTopChanged(const Delegate<void(Controller*)>&) override {}
  void AddOnGuiStackChanged(Delegate<void(Controller*, bool)>) override {}
  void RemoveOnGuiStackChanged(const Delegate<void(Controller*, bool)>&) override {}
  void OnAndroidBackButtonPressed() override {}
  void DisableBackButtonProcessing(bool, int) override {}
  void DisableBackButtonProcessing(bool) override {}
  std::string LastOpenedGui() const override { return shown.empty() ? "" : shown.back().name; }
  const std::vector<std::string>& OpenedGui() const override { return opened_; }
  std::vector<Controller*> GetAll(const Tidewell::Gui::GuiType&) override { return {}; }
  Controller* TryGet(const Tidewell::Gui::GuiType&) override { return nullptr; }
  void TryGet(const Tidewell::Gui::GuiType&, std::function<void(Controller*)>, bool) override {}
  Controller* GetStackLast() override { return nullptr; }
  Controller* GetStackLast(Tidewell::Gui::DisplayMode) override { return nullptr; }
  std::vector<Controller*> GetStack(Tidewell::Gui::DisplayMode) override { return {}; }
  bool HasOpenWindows() override { return false; }
  bool ModalWindowOpened() override { return false; }
  int GetCurrentMaxSortingOrder() override { return 0; }
  void ShowAlert(const std::string&) override {}
  void ShowWarning(const std::string&, float) override {}
  void ShowMessage(const std::string&) override {}
  void ShowConnection(bool, const std::string&) override {}
  void Close(Controller*, bool) override {}
  void CloseAll() override {}
  void CloseAll(const std::function<bool(Controller*)>&) override {}
  void CloseAllExcept(const std::vector<std::type_index>&) override {}
  void ImmediatelyCloseAllExcept(const std::vector<std::type_index>&) override {}
  void CloseAllDialogs() override {}
  void Dispose() override {}

 private:
  std::vector<std::string> opened_;
};

class GameplayTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;

  GameplayTest() {
    std::filesystem::create_directories(assets());
    for (const auto& entry : std::filesystem::directory_iterator(PLAYKIT_ASSETS_DIR)) {
      const auto name = entry.path().filename();
      if (name == "configs" || name == "levels" || name == "scenes") {
        std::filesystem::copy(entry.path(), assets() / name,
                              std::filesystem::copy_options::recursive);
      } else {
        std::filesystem::create_directory_symlink(entry.path(), assets() / name);
      }
    }
  }
  ~GameplayTest() override { Stop(); }

  std::filesystem::path assets() const { return root_.Path() / "assets"; }
  json ReadJson(const std::string& id) const {
    std::ifstream in(assets() / id);
    return json::parse(in);
  }
  void WriteJson(const std::string& id, const json& value) const {
    std::filesystem::create_directories((assets() / id).parent_path());
    std::ofstream(assets() / id) << value.dump(1);
  }
  // Changes the fields of the core configuration before the game starts.
  void Core(const std::function<void(json& fields)>& change) {
    json core = ReadJson("configs/core_config.json");
    change(core["fields"]);
    WriteJson("configs/core_config.json", core);
  }

  // A stored value the game will find when it starts.
  void Preset(const std::string& key, int value) {
    settings::StoredSettings::OpenInDir(root_.Path() / "data")->SetInt(key, value);
  }

  // Starts the game on a screen of this size: the first level is loaded, nothing started.
  void Start(int width = 720, int height = 1280, std::uint64_t seed = 7) {
    engine::Screen::SetSize(width, height);
    Quenby::Common::Misc::Random::Seed(seed);
    Tidewell::Playkit::App::ResetForTests();
    Quenby::Common::Modules::ResetAllForTests();
    Quenby::Common::InfoSystems::SystemImplementation::Infos::ResetForTests();
    ui::PointerInput::Reset();
    store_ = settings::StoredSettings::OpenInDir(root_.Path() / "data");
    engine_ = std::make_unique<engine::Engine>();
    game_ = playkit::GameApp::Start(*engine_, *store_, {assets(), root_.Path() / "data"});
    ASSERT_NE(game_, nullptr);
    controller_object_ = &engine_->CreateRectObject("Controller");
    gui_.controller = &controller_object_->AddComponent<StandInScreen>();
    auto gui = Quenby::Common::Modules::All().Resolve<Tidewell::Gui::CGUI>();
    ASSERT_NE(gui, nullptr);
    gui->GuiManager.SetValue(&gui_);
    Step();
  }
  void Stop() {
    if (!engine_) return;
    game_.reset();
    engine_.reset();
    store_.reset();
    Tidewell::Utils::TidewellLog::ResetForTests();
    Tidewell::Playkit::App::ResetForTests();
    Quenby::Common::Modules::ResetAllForTests();
    Tidewell::Playkit::Systems::PooledTemplates::Clear();
    Quenby::Common::InfoSystems::SystemImplementation::Infos::ResetForTests();
    authoring::SceneAssets::Clear();
    physics::Layers::ResetCollisions();
    ui::PointerInput::Reset();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(kDt);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }
  // Steps until `done` holds, at most `seconds` of game time; false when it never did.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  double Time() const { return engine_->Time(); }

  std::shared_ptr<Managers::CGame> Game() const {
    return Tidewell::Playkit::App::Common().Resolve<Managers::CGame>();
  }
  std::shared_ptr<Managers::CData> Data() const {
    return Tidewell::Playkit::App::Common().Resolve<Managers::CData>();
  }
  std::shared_ptr<Managers::CConfig> Config() const {
    return Tidewell::Playkit::App::Common().Resolve<Managers::CConfig>();
  }
  Infos::LevelInfo* Level() const { return Game()->CurrentLevel.Value().Get(); }
  Infos::PlayerInfo* Player() const { return Game()->Player.Value().Get(); }
  // The rooms of the current level, in the tree's order.
  std::vector<Infos::RoomInfo*> Rooms() const {
    return Level() ? Level()->Owner().GetComponentsInChildren<Infos::RoomInfo>(true)
                   : std::vector<Infos::RoomInfo*>{};
  }
  // The first paintable of that name in the current level.
  Infos::PaintableInfo* Paintable(const std::string& name) const {
    for (auto* p : Level()->Owner().GetComponentsInChildren<Infos::PaintableInfo>(true))
      if (p->Owner().Name() == name) return p;
    return nullptr;
  }
  // Starts gameplay and steps until the player has arrived in the starting room.
  void Play() {
    Game()->StartGameplay.Execute();
    ASSERT_NE(Player(), nullptr);
    int arrived = 0;
    auto sub = Player()->OnReachedActiveRoom.Subscribe([&](const auto&) { ++arrived; });
    const bool ok = StepUntil([&] { return arrived > 0; });
    sub.Dispose();
    ASSERT_TRUE(ok) << "the player never arrived in the starting room";
  }

  settings::StoredSettings& Store() { return *store_; }
  engine::Engine& Host() { return *engine_; }
  RecordingGuiManager& Gui() { return gui_; }

 private:
  TempDir root_;
  std::unique_ptr<settings::StoredSettings> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<playkit::GameApp> game_;
  RecordingGuiManager gui_;
  engine::SceneObject* controller_object_ = nullptr;
};

}  // namespace game_test
