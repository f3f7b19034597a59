// Gameplay costs, nothing drawn, on the production scene with the test level:
// - one frame of a full room: the gameplay systems, physics, paint (decals landing) and every
//   counter, with 30 paint balls in flight, against an empty engine frame and against the same
//   room with no ball;
// - the counting of one paintable per frame at 128² and 1024² texels (flat);
// - allocations per shot once the pools are warm, counted with a counting operator new over
//   frames with the finger held against the same frames with it up.
#include <benchmark/benchmark.h>

#include "ratio_main.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "authoring/paint_components.h"
#include "common/random.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "game/infos/level_info.h"
#include "game/infos/paintable_info.h"
#include "game/infos/player_info.h"
#include "game/infos/room_info.h"
#include "game/managers/c_config.h"
#include "game/managers/c_game.h"
#include "game/systems/pooled_templates.h"
#include "game/systems/s_paintable.h"
#include "game/systems/s_player_shooting.h"
#include "game_app.h"
#include "infosystems/infos.h"
#include "paint/channel_counter.h"
#include "paint/paint_decal.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"
#include "physics/rigid_body.h"
#include "physics/world.h"
#include "pool/object_pool.h"
#include "render/mesh_renderer.h"
#include "render/primitives.h"
#include "settings/stored_settings.h"
#include "temp_dir.h"
#include "ui/pointer_input.h"

// ---------------------------------------------------------------- counting allocations
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
}  // namespace

// The replaced operator new takes its memory from malloc, so delete gives it back with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

namespace Infos = Tidewell::Playkit::Infos;
namespace Managers = Tidewell::Playkit::Managers;
constexpr double kDt = 1.0 / 60.0;

// The game started on the test level, gameplay on, the player in the starting room.
struct Game {
  game_test::TempDir data;
  std::unique_ptr<settings::StoredSettings> store;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<playkit::GameApp> app;

  Game() {
    engine::Screen::SetSize(720, 1280);
    Quenby::Common::Misc::Random::Seed(5);
    Tidewell::Playkit::App::ResetForTests();
    Quenby::Common::Modules::ResetAllForTests();
    Quenby::Common::InfoSystems::SystemImplementation::Infos::ResetForTests();
    store = settings::StoredSettings::OpenInDir(data.Path());
    engine = std::make_unique<engine::Engine>();
    app = playkit::GameApp::Start(*engine, *store, {PLAYKIT_ASSETS_DIR, data.Path()});
    if (!app) std::abort();
    Step(2);
    GameContract().StartGameplay.Execute();
    Step(5);
  }
  ~Game() {
    app.reset();
    engine.reset();
    Tidewell::Playkit::Systems::PooledTemplates::Clear();
    Quenby::Common::InfoSystems::SystemImplementation::Infos::ResetForTests();
    Tidewell::Playkit::App::ResetForTests();
    Quenby::Common::Modules::ResetAllForTests();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(kDt);
  }
  Managers::CGame& GameContract() {
    return *Tidewell::Playkit::App::Common().Resolve<Managers::CGame>();
  }
  const Managers::CConfig& Config() {
    return *Tidewell::Playkit::App::Common().Resolve<Managers::CConfig>();
  }
  std::vector<Infos::PaintableInfo*> RoomPaintables() {
    std::vector<Infos::PaintableInfo*> out;
    auto* room = GameContract().Player.Value()->ActiveRoom.Value().Get();
    for (const auto& p : room->Paintables()) out.push_back(p.Get());
    return out;
  }
};

// Keeps `count` paint balls in flight toward the room's paintables, from a few metres off,
// spawned from the game's pool; a ball that has painted goes back to the pool and another
// starts.
struct BallStorm {
  Game& game;
  pool::ObjectPool* pool = pool::ObjectPool::Find("SpawnPool");
  const pool::PoolTemplate& ball;
  std::vector<Infos::PaintableInfo*> targets;
  std::vector<engine::SceneObject*> balls;

  BallStorm(Game& g, int count)
      : game(g),
        ball(Tidewell::Playkit::Systems::PooledTemplates::Of(g.Config().Core().paintBullets[0])),
        targets(g.RoomPaintables()) {
    for (int i = 0; i < count; ++i) balls.push_back(Launch(i));
  }
  engine::SceneObject* Launch(int i) {
    using Quenby::Common::Misc::Random;
    Infos::PaintableInfo* target = targets[static_cast<std::size_t>(i) % targets.size()];
    const math::Vector3 aim =
        target->Paintable()->GetTransform().Position() +
        math::Vector3{Random::Range(-0.3f, 0.3f), Random::Range(-0.2f, 0.3f), 0};
    const math::Vector3 from =
        aim + math::Vector3{Random::Range(-2.0f, 2.0f), Random::Range(0.5f, 2.0f),
                            -Random::Range(4.0f, 6.0f)};
    const math::Vector3 dir = (aim - from).Normalized();
    engine::SceneObject* b = pool->Spawn(ball, from, math::Quaternion::LookRotation(dir));
    auto* body = b->GetComponent<physics::RigidBody>();
    body->SetVelocity(dir * 8.0f);
    return b;
  }
  void Frame() {
    for (std::size_t i = 0; i < balls.size(); ++i) {
      auto* decal = balls[i]->GetComponent<paint::PaintDecal>();
      if (!decal->WaitingForHit() || balls[i]->GetTransform().Position().z > 14.0f) {
        pool->Despawn(*balls[i]);
        balls[i] = Launch(static_cast<int>(i));
      }
    }
    game.Step();
  }
};

void BM_EmptyEngineFrame(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) engine.Step(kDt);
}

void BM_RoomFrameNoBalls(benchmark::State& state) {
  Game game;
  for (auto _ : state) game.Step();
}

void BM_RoomFrame30BallsInFlight(benchmark::State& state) {
  Game game;
  BallStorm storm(game, 30);
  for (int i = 0; i < 60; ++i) storm.Frame();  // the pools hold enough instances
  for (auto _ : state) {
    storm.Frame();
    // A full room keeps painting: wipe finished paint off the objects now and then, untimed.
    if (game.engine->FrameCount() % 600 == 0) {
      state.PauseTiming();
      for (auto* p : storm.targets) p->Paintable()->Texture()->Clear();
      state.ResumeTiming();
    }
  }
}

// One paintable's per-frame counting (the counters' sums into its percentage), at a side.
void BM_CountingPerFrame(benchmark::State& state) {
  engine::Engine engine;
  physics::World world(engine);
  auto& root = engine.CreateObject("Paintable");
  root.SetActive(false);
  auto& info = root.AddComponent<Infos::PaintableInfo>();
  auto& mesh = engine.CreateObject("Mesh", &root);
  mesh.AddComponent<render::MeshRenderer>().SetMesh(
      render::Primitives::Shared(render::PrimitiveType::Cube));
  const int side = static_cast<int>(state.range(0));
  mesh.AddComponent<paint::PaintableTexture>(side, side);
  mesh.AddComponent<paint::PaintableMesh>();
  mesh.AddComponent<paint::ChannelCounter>();
  mesh.AddComponent<paint::ChannelCounter>(paint::ChannelThresholds{0.2f, 0.2f, 0.2f, 0.2f});
  root.SetActive(true);
  // A third painted, so the percentage moves with it.
  auto& texture = mesh.GetComponent<paint::PaintableTexture>()->Texture();
  for (int y = 0; y < side / 3; ++y)
    for (int x = 0; x < side; ++x) texture.SetTexel(x, y, {255, 0, 0, 255});
  for (auto _ : state) {
    Tidewell::Playkit::Systems::SPaintable::CounterUpdate(info);
    benchmark::DoNotOptimize(info.PaintedPercentage.Value());
  }
}

// Allocations per shot: frames with the finger held (the fire cadence shooting) against the
// same number of frames with it up, with the pools warmed first.
void BM_AllocationsPerShot(benchmark::State& state) {
  Game game;
  auto* shooting = Tidewell::Playkit::App::Systems
                       ->GetComponentInChildren<Tidewell::Playkit::Systems::SPlayerShooting>(true);
  const math::Vector2 finger{360, 560};
  constexpr int kFrames = 600;
  // Held and shooting, then held again at once: a press in the cool-down fires nothing, so
  // the second run costs all that a held finger costs, without the shots.
  const auto measure = [&](bool shooting_run) {
    ui::PointerInput::InjectDown(finger);
    game.Step();
    const int shots_before = shooting->ShotCount();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < kFrames; ++i) game.Step();
    g_counting = false;
    const long long allocations = g_allocations;
    ui::PointerInput::InjectUp(finger);
    game.Step();
    if (!shooting_run) game.Step(30);  // past the cool-down
    return std::make_pair(allocations, shooting->ShotCount() - shots_before);
  };
  measure(true);  // warms the pools of balls and splashes
  measure(false);
  double per_shot = 0;
  int shots = 0;
  for (auto _ : state) {
    const auto [with, fired] = measure(true);
    const auto [without, none] = measure(false);
    if (none != 0) state.SkipWithError("the held finger in the cool-down fired");
    shots = fired;
    per_shot = fired > 0 ? static_cast<double>(with - without) / fired : 0;
  }
  state.counters["shots"] = shots;
  state.counters["allocations_per_shot"] = per_shot;
  std::printf("allocations per shot (pools warm): %.2f over %d shots\n", per_shot, shots);
}

BENCHMARK(BM_RoomFrame30BallsInFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomFrameNoBalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountingPerFrame)->Arg(1024)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CountingPerFrame)->Arg(128)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_AllocationsPerShot)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintPerItemRatios(
      argc, argv,
      {{"full room with 30 balls / empty engine frame", 0, 1, 1, 1},
       {"full room with 30 balls / the same room without balls", 0, 1, 2, 1},
       {"counting per frame, 1024^2 / 128^2", 3, 1, 4, 1}});
}
