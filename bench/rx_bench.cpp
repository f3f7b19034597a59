// A reactive property set with 10 subscribers against a loop over 10 plain callbacks.
#include <benchmark/benchmark.h>

#include "ratio_main.h"

#include <functional>
#include <vector>

#include "rx/rx.h"

namespace {

constexpr int kSubscribers = 10;

void BM_PropertySet10Subscribers(benchmark::State& state) {
  rx::ReactiveProperty<int> property(0);
  rx::DisposableBag bag;
  long sum = 0;
  // Bag and property are locals destroyed in reverse order, so the bag goes before the property
  // its subscriptions came from.
  for (int i = 0; i < kSubscribers; ++i) bag.Add(property.Subscribe([&](int v) { sum += v; }));
  int value = 0;
  for (auto _ : state) {
    // The value changes on each pass, so the loop never sets the same value twice in a row.
    property.SetValue(++value);
    // Making the sum observable keeps the compiler from dropping the callbacks' additions.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PropertySet10Subscribers);

void BM_Loop10PlainCallbacks(benchmark::State& state) {
  std::vector<std::function<void(int)>> callbacks;
  long sum = 0;
  // The same body as the subscribers' lambda, so the two benchmarks differ in how the callbacks
  // are reached.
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
  return bench::RunAndPrintRatio(argc, argv,
                                 "property set with 10 subscribers / loop of 10 plain callbacks");
}
