// One coin earned through CData (player data writes it to the stored settings at once)
// against one assignment into an in-memory map.
#include <benchmark/benchmark.h>

#include "ratio_main.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/managers/prefs_store.h"
#include "player_data_rig.h"
#include "settings/stored_settings.h"
#include "temp_dir.h"

namespace {

void BM_StoredCoinChange(benchmark::State& state) {
  game_test::TempDir dir;
  auto store = settings::StoredSettings::OpenInDir(dir.Path());
  Tidewell::Playkit::Managers::PrefsStore::Set(store.get());
  {
    engine::Engine engine;
    game_test::PlayerDataRig rig(engine);
    for (auto _ : state) rig.data->Money.SetValue(rig.data->Money.Value() + 1);
  }
  Tidewell::Playkit::Managers::PrefsStore::Set(nullptr);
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
