// One ray at a wall of 1,000 static boxes against one of 100 (the ray meets one box either
// way), nothing moving between rays, as with many rays in one frame: the ratio stays near 1
// when a ray does not push every transform to physics again.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/transform.h"
#include "physics/physics.h"
#include "ratio_main.h"

namespace {

struct Level {
  engine::Engine engine;
  physics::World world{engine};

  explicit Level(int boxes) {
    for (int i = 0; i < boxes; ++i) {
      auto& o = engine.CreateObject("box");
      // A wall of boxes: the ray meets one box whatever their number.
      o.GetTransform().SetPosition(
          {static_cast<float>(i % 40) * 3, static_cast<float>(i / 40) * 3, 10});
      o.AddComponent<physics::BoxCollider>().SetSize({1, 1, 1});
    }
    engine.Step(0.02);
  }
};

void BM_Raycast(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto hit = physics::Raycast({0.2f, 0.2f, 0}, {0, 0, 1});
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_Raycast)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "ray at a wall of 1000 boxes / of 100 boxes");
}
