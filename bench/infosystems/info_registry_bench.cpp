// The info registry's cost per registration and removal at 100, 1,000 and 10,000 listed
// infos, which stays flat because each info keeps its own list node; and, for comparison, the
// whole path of an info's deactivation and activation, which includes the engine's own
// bookkeeping of active behaviours. The main prints the cost per operation at each count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "infosystems/base_info.h"
#include "infosystems/infos.h"

namespace {

using Quenby::Common::InfoSystems::BaseInfo;
using Quenby::Common::InfoSystems::SystemImplementation::InfoNode;
using Quenby::Common::InfoSystems::SystemImplementation::Infos;

// Listed by hand, with its own node.
class HandListedInfo : public BaseInfo<> {
 public:
  InfoNode node;
};

// Lists itself on activation.
class RoomInfo : public BaseInfo<RoomInfo> {};

// The info to take out next: spread over the whole list, not only its ends.
std::size_t Pick(std::size_t step, std::size_t count) {
  return (step * 7919) % count;
}

void BM_RegistryRemoveAndAdd(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Infos::ResetForTests();
  engine::Engine host;
  Infos& registry = *Infos::Instance();
  std::vector<HandListedInfo*> infos;
  for (std::size_t i = 0; i < count; ++i) {
    auto& info = host.CreateObject("info").AddComponent<HandListedInfo>();
    registry.AddInfo(info, info.node);
    infos.push_back(&info);
  }
  std::size_t step = 0;
  for (auto _ : state) {
    HandListedInfo& info = *infos[Pick(step++, count)];
    registry.RemoveInfo(info, info.node);
    registry.AddInfo(info, info.node);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}

void BM_InfoDeactivateAndActivate(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Infos::ResetForTests();
  engine::Engine host;
  std::vector<engine::SceneObject*> objects;
  for (std::size_t i = 0; i < count; ++i) {
    auto& object = host.CreateObject("room");
    object.AddComponent<RoomInfo>();
    objects.push_back(&object);
  }
  if (RoomInfo::GetAllInfos().Count() != count) state.SkipWithError("infos not listed");
  std::size_t step = 0;
  for (auto _ : state) {
    engine::SceneObject& object = *objects[Pick(step++, count)];
    object.SetActive(false);
    object.SetActive(true);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}

BENCHMARK(BM_RegistryRemoveAndAdd)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_InfoDeactivateAndActivate)->Arg(100)->Arg(1000)->Arg(10000);

// Keeps the time of each run, by benchmark name.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> ns;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::pair<const char*, const char*> lines[] = {
      {"BM_RegistryRemoveAndAdd", "one RemoveInfo or AddInfo"},
      {"BM_InfoDeactivateAndActivate", "one deactivation or activation of an info"},
  };
  for (const auto& [name, operation] : lines) {
    std::printf("%s, ns per operation (%s):", name, operation);
    double first = 0, last = 0;
    for (int count : {100, 1000, 10000}) {
      auto it = reporter.ns.find(std::string(name) + "/" + std::to_string(count));
      if (it == reporter.ns.end()) continue;
      const double per_op = it->second / 2;
      if (first == 0) first = per_op;
      last = per_op;
      std::printf("  %d infos: %.1f", count, per_op);
    }
    if (first > 0) std::printf("  (10,000 / 100 = %.2f)", last / first);
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
