// One durable stored-setting write against one assignment into an in-memory map.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "ratio_main.h"

#include <filesystem>
#include <map>
#include <string>

#include "settings/stored_settings.h"

namespace {

void BM_StoredSettingWrite(benchmark::State& state) {
  // mkdtemp overwrites the six X characters in place, so the string must be writable and
  // afterwards holds the real folder name.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "playkit-settings-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    // SkipWithError does not leave the function, hence the return.
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  {
    // The inner scope destroys the store before its folder is removed.
    auto store = settings::StoredSettings::OpenInDir(pattern);
    int value = 0;
    for (auto _ : state) store->SetInt("volume", ++value);
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_StoredSettingWrite);

void BM_MapAssign(benchmark::State& state) {
  std::map<std::string, int> values;
  int value = 0;
  for (auto _ : state) {
    // Only the first pass inserts the key; later ones look it up and overwrite the value.
    values["volume"] = ++value;
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_MapAssign);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "stored setting write / map assign");
}
