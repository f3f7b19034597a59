// One physics step (one engine frame at the fixed step) of a room with 100 balls in flight,
// each fired again from the muzzle when it hits something, against the same room without balls.
#include <benchmark/benchmark.h>

#include "ratio_main.h"

#include <vector>

#include "engine/engine.h"
#include "engine/transform.h"
#include "physics/physics.h"

namespace {

constexpr int kBalls = 100;
constexpr int kBallLayer = 8;  // balls pass through each other, as paint balls do

struct Room {
  engine::Engine engine;
  physics::World world{engine};
  rx::DisposableBag subscriptions;

  Room() {
    physics::Layers::IgnoreCollision(kBallLayer, kBallLayer);
    Box({0, -0.5f, 0}, {40, 1, 40});
    Box({0, 5, 20}, {40, 10, 0.05f});
    Box({0, 5, -20}, {40, 10, 0.05f});
    Box({20, 5, 0}, {0.05f, 10, 40});
    Box({-20, 5, 0}, {0.05f, 10, 40});
  }

  void Box(math::Vector3 position, math::Vector3 size) {
    auto& o = engine.CreateObject("wall");
    o.GetTransform().SetPosition(position);
    o.AddComponent<physics::BoxCollider>().SetSize(size);
  }

  void AddBalls() {
    for (int i = 0; i < kBalls; ++i) {
      auto& o = engine.CreateObject("ball");
      o.AddComponent<physics::SphereCollider>().SetRadius(0.1f);
      auto& body = o.AddComponent<physics::RigidBody>();
      o.SetLayer(kBallLayer);
      const math::Vector3 velocity{(i % 10 - 4.5f) * 3, 4.0f + (i % 7), 25.0f + (i % 5) * 5};
      auto fire = [&body, velocity] {
        body.GetTransform().SetPosition({0, 1.5f, -15});
        body.SetVelocity(velocity);
      };
      fire();
      // Spread the balls along their flight before measuring.
      body.GetTransform().SetPosition(math::Vector3{0, 1.5f, -15} + velocity * (i % 20) * 0.02f);
      subscriptions.Add(body.OnCollisionEnter().Subscribe(fire));
    }
  }
};

void BM_PhysicsStep100BallsInFlight(benchmark::State& state) {
  Room room;
  room.AddBalls();
  for (int i = 0; i < 50; ++i) room.engine.Step(0.02);
  for (auto _ : state) room.engine.Step(0.02);
}
BENCHMARK(BM_PhysicsStep100BallsInFlight);

void BM_PhysicsStepEmptyRoom(benchmark::State& state) {
  Room room;
  for (int i = 0; i < 50; ++i) room.engine.Step(0.02);
  for (auto _ : state) room.engine.Step(0.02);
}
BENCHMARK(BM_PhysicsStepEmptyRoom);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "physics step with 100 balls / empty room");
}
