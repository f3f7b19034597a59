// A reactive property set with 10 subscribers against a loop over 10 plain callbacks.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "rx/rx.h"

namespace {

constexpr int kSubscribers = 10;

void BM_PropertySet10Subscribers(benchmark::State& state) {
  rx::ReactiveProperty<int> property(0);
  rx::DisposableBag bag;
  long sum = 0;
  for (int i = 0; i < kSubscribers; ++i) bag.Add(property.Subscribe([&](int v) { sum += v; }));
  int value = 0;
  for (auto _ : state) {
    property.SetValue(++value);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PropertySet10Subscribers);

void BM_Loop10PlainCallbacks(benchmark::State& state) {
  std::vector<std::function<void(int)>> callbacks;
  long sum = 0;
  for (int i = 0; i < kSubscribers; ++i) callbacks.emplace_back([&](int v) { sum += v; });
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (auto& c : callbacks) c(value);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Loop10PlainCallbacks);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Report the ratio of the two as well as each on its own.
  struct Collector : benchmark::ConsoleReporter {
    std::vector<double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const auto& r : runs) ns.push_back(r.GetAdjustedRealTime());
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.ns.size() == 2 && reporter.ns[1] > 0)
    std::printf("ratio: property set with %d subscribers / loop of %d plain callbacks = %.2f\n",
                kSubscribers, kSubscribers, reporter.ns[0] / reporter.ns[1]);
  benchmark::Shutdown();
  return 0;
}
