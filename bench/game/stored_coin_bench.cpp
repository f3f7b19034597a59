// One coin earned through CData (player data writes it to the stored settings at once)
// against one assignment into an in-memory map.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "ratio_main.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "game/managers/m_collection.h"
#include "game/managers/m_config.h"
#include "game/managers/m_data.h"
#include "game/managers/prefs_store.h"
#include "gui/c_gui.h"
#include "modules/vibrations/vibrations_manager.h"
#include "settings/stored_settings.h"

namespace {

namespace Managers = Tidewell::Playkit::Managers;
namespace Configs = Tidewell::Playkit::Configs;

void BM_StoredCoinChange(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "playkit-coin-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  {
    auto store = settings::StoredSettings::OpenInDir(dir);
    Managers::PrefsStore::Set(store.get());
    engine::Engine engine;
    auto page = std::make_shared<Configs::CollectionConfig>();
    page->skinItemConfigs.resize(9);
    page->skinPrices = {100};
    auto upgrades = std::make_shared<Configs::UpgradesConfig>();
    upgrades->upgrades.push_back({0.25f, -0.01f, {100}});
    engine.CreateObject("MConfig").AddComponent<Managers::MConfig>(
        std::make_shared<Configs::CoreConfig>(), std::make_shared<Configs::ColorConfig>(),
        Managers::CConfig::PageList{page}, upgrades,
        std::make_shared<Tidewell::GameGraphics::QualityConfig>());
    engine.CreateObject("Vibrations")
        .AddComponent<Quenby::Common::Modules::Vibrations::VibrationsManager>(nullptr);
    auto gui = Quenby::Common::Modules::All().Register(std::make_shared<Tidewell::Gui::CGUI>());
    engine.CreateObject("MData").AddComponent<Managers::MData>();
    engine.CreateObject("MCollection").AddComponent<Managers::MCollection>();
    auto data = Tidewell::Playkit::App::Common().Resolve<Managers::CData>();
    for (auto _ : state) data->Money.SetValue(data->Money.Value() + 1);
    gui.Dispose();
  }
  Managers::PrefsStore::Set(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoredCoinChange);

void BM_MapAssign(benchmark::State& state) {
  std::map<std::string, int> values;
  int value = 0;
  for (auto _ : state) {
    values["Money"] = ++value;
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_MapAssign);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "stored coin change through CData / map assign");
}
