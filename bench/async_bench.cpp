// Awaiting an already-available value against a direct call that returns it.
#include <benchmark/benchmark.h>

#include "ratio_main.h"

#include <vector>

#include "async/async.h"
#include "rx/rx.h"

namespace {

// The coroutine keeps only a reference to the property, which must outlive the task.
async::Task<int> AwaitAvailable(const rx::ReactiveProperty<int>& property) {
  co_return co_await property.AsObservable();
}

// Without noinline the compiler could fold the call into its caller and leave almost nothing to
// divide by.
[[gnu::noinline]] int DirectCall(const rx::ReactiveProperty<int>& property) {
  return property.Value();
}

void BM_AwaitAvailableValue(benchmark::State& state) {
  rx::ReactiveProperty<int> property(7);
  for (auto _ : state) {
    // A new task each time, so creating and destroying the coroutine is part of the measured cost.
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
  return bench::RunAndPrintRatio(argc, argv, "await of an available value / direct call");
}
