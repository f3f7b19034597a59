// Mass despawn and mass destroy of pooled objects (each a mesh renderer and a poolable
// behaviour, all under the pool's object), 1,000 against 100: the ratios compare the cost per
// object, which stays flat when taking objects back and freeing them is linear. What the
// destroy ratio has above 1 is memory (1,000 objects outgrow the caches), not the algorithm.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "pool/object_pool.h"
#include "ratio_main.h"
#include "render/mesh_renderer.h"
#include "render/primitives.h"

namespace {

class Tracked : public engine::Behaviour, public pool::Poolable {
 public:
  int spawns = 0;
  void OnSpawned() override { ++spawns; }
};

struct Pooled {
  engine::Engine engine;
  pool::ObjectPool* pool = nullptr;
  pool::PoolTemplate ball;

  Pooled() {
    pool = &engine.CreateObject("SpawnPool").AddComponent<pool::ObjectPool>("SpawnPool");
    ball = {"Ball", [this](engine::SceneObject* parent) -> engine::SceneObject& {
              auto& o = engine.CreateObject("Ball", parent);
              o.AddComponent<render::MeshRenderer>().SetMesh(
                  render::Primitives::Shared(render::PrimitiveType::Sphere));
              o.AddComponent<Tracked>();
              return o;
            }};
    pool->AddTemplate(ball);
  }

  void SpawnAll(int count) {
    for (int i = 0; i < count; ++i) pool->Spawn("Ball", {0, 0, 0}, math::Quaternion::Identity());
  }
};

void BM_DespawnAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Pooled pooled;
  pooled.SpawnAll(count);
  pooled.pool->DespawnAll();  // every instance exists from now on
  for (auto _ : state) {
    state.PauseTiming();
    pooled.SpawnAll(count);
    state.ResumeTiming();
    pooled.pool->DespawnAll();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DespawnAll)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_DestroyAllSpawned(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Pooled pooled;
  for (auto _ : state) {
    state.PauseTiming();
    pooled.SpawnAll(count);
    pooled.engine.Step(0);
    std::vector<engine::SceneObject*> spawned;
    for (const auto& ref : pooled.pool->FindTemplatePool("Ball")->Spawned())
      spawned.push_back(ref.Get());
    state.ResumeTiming();
    for (auto* o : spawned) pooled.engine.Destroy(*o);
    pooled.engine.Step(0);  // freed at the end of this frame
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyAllSpawned)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintPerItemRatios(
      argc, argv,
      {{"despawn-all per object, 1000 / 100 pooled objects", 0, 1000, 1, 100},
       {"destroy-all per object, 1000 / 100 spawned objects", 2, 1000, 3, 100}});
}
