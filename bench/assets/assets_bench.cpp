// Instantiating a loaded 50-object template against building the same tree of 50 plain
// objects with Engine::CreateObject; each iteration destroys what it built.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "assets/database.h"
#include "assets/instantiate.h"
#include "assets/registry.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "ratio_main.h"

namespace {

constexpr int kBranches = 7;  // 1 root + 7 children + 7 * 6 grandchildren = 50 objects
constexpr int kLeaves = 6;

// The template file, written once into a folder of its own.
std::filesystem::path WriteTemplate() {
  // The process id keeps two runs at the same time from writing, and later removing, the same
  // folder.
  const auto root = std::filesystem::temp_directory_path() /
                    ("playkit_assets_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  std::string json = R"({"name": "Root", "children": [)";
  for (int b = 0; b < kBranches; ++b) {
    // The comma goes before each element but the first, because JSON allows none after the last.
    json += (b ? "," : "") + std::string(R"({"name": "Branch)") + std::to_string(b) +
            R"(", "transform": {"position": [1, 0, 0]}, "children": [)";
    for (int l = 0; l < kLeaves; ++l)
      json += (l ? "," : "") + std::string(R"({"name": "Leaf)") + std::to_string(l) + R"("})";
    json += "]}";
  }
  json += "]}";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller loads it.
  std::ofstream(root / "fifty.json") << json;
  return root;
}

void InstantiateTemplate(benchmark::State& state) {
  const auto folder = WriteTemplate();
  engine::Engine engine;
  assets::Registry registry;
  assets::Database database(registry);
  database.SetRoot(folder);
  auto fifty = database.LoadTemplate("fifty.json");
  // Both sides must build equally many objects for the ratio to mean anything. After SkipWithError
  // the loop runs no iterations, and the folder is still removed.
  if (fifty->ObjectCount() != 50) state.SkipWithError("the template is not 50 objects");
  for (auto _ : state) {
    engine::SceneObject& root = assets::Instantiate(*fifty);
    benchmark::DoNotOptimize(&root);
    engine.DestroyImmediate(root);
  }
  std::filesystem::remove_all(folder);
}

void CreatePlainObjects(benchmark::State& state) {
  engine::Engine engine;
  std::string names[kLeaves];
  // Leaf names are built once, outside the timed loop, and reused under every branch; the branch
  // names are built inside it.
  for (int l = 0; l < kLeaves; ++l) names[l] = "Leaf" + std::to_string(l);
  for (auto _ : state) {
    engine::SceneObject& root = engine.CreateObject("Root");
    for (int b = 0; b < kBranches; ++b) {
      engine::SceneObject& branch = engine.CreateObject("Branch" + std::to_string(b), &root);
      // The same position the template gives each branch, so both sides pay for setting it.
      branch.GetTransform().SetLocalPosition({1, 0, 0});
      for (int l = 0; l < kLeaves; ++l) engine.CreateObject(names[l], &branch);
    }
    benchmark::DoNotOptimize(&root);
    engine.DestroyImmediate(root);
  }
}

// Registered in the order of the ratio's label, instantiation first.
BENCHMARK(InstantiateTemplate);
BENCHMARK(CreatePlainObjects);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "instantiate 50-object template / create 50 objects");
}
