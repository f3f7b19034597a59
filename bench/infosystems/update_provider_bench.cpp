// One update-provider dispatch to 1,000 subscribed behaviours against a plain loop that calls
// the same work on each of them directly; prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "infosystems/updatable_behaviour.h"
#include "infosystems/update_provider.h"
#include "ratio_main.h"

namespace {

using Quenby::Common::UpdatableBehaviour;
using Quenby::Common::UpdateProvider;

constexpr int kBehaviours = 1000;

// The plain loop's way in: one virtual call per object.
class Steppable {
 public:
  virtual void Step(float dt) = 0;

 protected:
  ~Steppable() = default;
};

class Ticker : public UpdatableBehaviour, public Steppable {
 public:
  void Subscribe() { SubscribeUpdate(); }
  void Step(float dt) override { total_ += dt; }
  float Total() const { return total_; }

 protected:
  void OnProviderUpdate(float dt) override { total_ += dt; }
  void OnProviderFixedUpdate() override {}
  void OnProviderLateUpdate() override {}

 private:
  float total_ = 0;
};

// Calls a behaviour's frame callback as the engine's loop does.
struct FrameCallback : engine::Behaviour {
  static void Run(engine::Behaviour& behaviour) { (behaviour.*&FrameCallback::OnFrame)(); }
};

std::vector<Ticker*> MakeTickers(engine::Engine& host) {
  std::vector<Ticker*> tickers;
  for (int i = 0; i < kBehaviours; ++i)
    tickers.push_back(&host.CreateObject("ticker").AddComponent<Ticker>());
  return tickers;
}

void BM_ProviderDispatch(benchmark::State& state) {
  engine::Engine host;
  auto tickers = MakeTickers(host);
  for (Ticker* t : tickers) t->Subscribe();
  UpdateProvider& provider = UpdateProvider::Instance();
  for (auto _ : state) FrameCallback::Run(provider);
  benchmark::DoNotOptimize(tickers.back()->Total());
}

void BM_PlainLoop(benchmark::State& state) {
  engine::Engine host;
  auto tickers = MakeTickers(host);
  std::vector<Steppable*> steppables(tickers.begin(), tickers.end());
  const float dt = static_cast<float>(host.DeltaTime());
  for (auto _ : state) {
    for (Steppable* s : steppables) s->Step(dt);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(tickers.back()->Total());
}

BENCHMARK(BM_ProviderDispatch);
BENCHMARK(BM_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "provider dispatch / plain loop, 1,000 behaviours");
}
