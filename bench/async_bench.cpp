// Awaiting an already-available value against a direct call that returns it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "async/async.h"
#include "rx/rx.h"

namespace {

async::Task<int> AwaitAvailable(const rx::ReactiveProperty<int>& property) {
  co_return co_await property.AsObservable();
}

[[gnu::noinline]] int DirectCall(const rx::ReactiveProperty<int>& property) {
  return property.Value();
}

void BM_AwaitAvailableValue(benchmark::State& state) {
  rx::ReactiveProperty<int> property(7);
  for (auto _ : state) {
    auto task = AwaitAvailable(property);
    benchmark::DoNotOptimize(task.Result());
  }
}
BENCHMARK(BM_AwaitAvailableValue);

void BM_DirectCall(benchmark::State& state) {
  rx::ReactiveProperty<int> property(7);
  for (auto _ : state) benchmark::DoNotOptimize(DirectCall(property));
}
BENCHMARK(BM_DirectCall);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collector : benchmark::ConsoleReporter {
    std::vector<double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const auto& r : runs) ns.push_back(r.GetAdjustedRealTime());
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.ns.size() == 2 && reporter.ns[1] > 0)
    std::printf("ratio: await of an available value / direct call = %.1f\n",
                reporter.ns[0] / reporter.ns[1]);
  benchmark::Shutdown();
  return 0;
}
