// The production scene's start-up, headless: from the activation of its first manager until
// every contract its managers publish is registered (configuration, player data, skins, sound,
// vibrations, network, offline bonus), against one empty frame of the same engine. The scene
// file is read and its objects built before the timed part; the activation (which opens the
// sound clips) is timed.
#include <benchmark/benchmark.h>

#include "ratio_main.h"

#include <filesystem>
#include <memory>
#include <string>

#include "assets/database.h"
#include "assets/registry.h"
#include "assets/scene_manager.h"
#include "audio/audio_device.h"
#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "game/initialization/register_game_types.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_sound.h"
#include "game/managers/prefs_store.h"
#include "gui/c_gui.h"
#include "modules/network/c_network_manager.h"
#include "modules/offline_bonus/c_offline_bonus_x.h"
#include "modules/vibrations/c_vibrations_manager.h"
#include "physics/world.h"
#include "settings/stored_settings.h"
#include "temp_dir.h"

namespace {

namespace Managers = Tidewell::Playkit::Managers;
namespace Modules = Quenby::Common::Modules;

// The game's own contracts and the shared modules live in two separate registries, so both are
// asked; the first contract that does not resolve makes the result false.
bool AllRegistered() {
  auto& common = Tidewell::Playkit::App::Common();
  auto& all = Modules::All();
  return common.Resolve<Managers::CConfig>() && common.Resolve<Managers::CData>() &&
         common.Resolve<Managers::CCollection>() && common.Resolve<Managers::CSound>() &&
         all.Resolve<Modules::Vibrations::CVibrationsManager>() &&
         all.Resolve<Modules::Networking::CNetworkManager>() &&
         all.Resolve<Modules::OfflineBonus::COfflineBonusX>();
}

void BM_ProductionSceneStartUp(benchmark::State& state) {
  game_test::TempDir data;
  Tidewell::Playkit::RegisterGameTypes(assets::Registry::Main());
  assets::Database::Main().SetRoot(PLAYKIT_ASSETS_DIR);
  audio::AudioDevice device;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts from an empty data folder and cleared registries. Contracts left from
    // the iteration before could otherwise satisfy AllRegistered, and stored progress could change
    // the work being timed.
    std::filesystem::remove_all(data.Path());
    Tidewell::Playkit::App::ResetForTests();
    Modules::ResetAllForTests();
    auto store = settings::StoredSettings::OpenInDir(data.Path());
    Managers::PrefsStore::Set(store.get());
    // Held by pointer so that the engine can be destroyed at a chosen point: after the world and
    // the scene manager, which go at the end of the inner block, and before the store is
    // withdrawn.
    auto host = std::make_unique<engine::Engine>();
    {
      engine::Engine& engine = *host;
      physics::World world(engine);
      assets::SceneManager scenes(engine);
      scenes.SetBuildList({"scenes/loading.json", "scenes/production.json"});
      auto placeholder = Modules::All().Register(std::make_shared<Tidewell::Gui::CGUI>());
      auto load = scenes.LoadSceneAsync(1);
      // Holding the activation back keeps it out of the untimed steps below; otherwise one of them
      // could activate the scene and leave little for the timed step.
      load->SetAllowSceneActivation(false);
      while (load->Progress() < 0.9f) engine.Step(1.0 / 60.0);
      load->SetAllowSceneActivation(true);
      state.ResumeTiming();
      engine.Step(1.0 / 60.0);  // the activation
      state.PauseTiming();
      // Checked after a single step, so a manager that registers its contract in a later frame
      // fails the benchmark.
      if (!AllRegistered()) state.SkipWithError("a contract was not registered");
      engine.UnloadScene(*load->GetScene());
      placeholder.Dispose();
    }
    host.reset();
    // PrefsStore was given a plain pointer, and the store itself is freed at the end of this
    // iteration, so the pointer is cleared first.
    Managers::PrefsStore::Set(nullptr);
    // The timer must be running again when the iteration ends, because the next one opens with
    // PauseTiming.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProductionSceneStartUp);

// An engine with no objects or scene, stepped by the same 1/60 s as the timed activation.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "production scene start-up / empty frame");
}
