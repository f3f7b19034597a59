// bench/ratio_main.h: benchmark mains that print ratios of times measured in the same run:
// of two benchmarks' times, or of per-item costs of any runs of the program.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <vector>

namespace bench {

// Runs every benchmark the command line selects; the real time of each run, in run order.
inline std::vector<double> RunAllAndCollectTimes(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Collector : benchmark::ConsoleReporter {
    std::vector<double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const auto& r : runs) ns.push_back(r.GetAdjustedRealTime());
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.ns;
}

// Runs two benchmarks and prints the first one's time over the second's.
inline int RunAndPrintRatio(int argc, char** argv, const char* label) {
  const std::vector<double> ns = RunAllAndCollectTimes(argc, argv);
  if (ns.size() == 2 && ns[1] > 0) std::printf("ratio: %s = %.2f\n", label, ns[0] / ns[1]);
  return 0;
}

// One ratio of per-item costs: (time of run `first` / first_items) over (time of run
// `second` / second_items), runs counted in the order the program registers them.
struct PerItemRatio {
  const char* label;
  std::size_t first;
  double first_items;
  std::size_t second;
  double second_items;
};

// Runs every benchmark and prints each ratio. A per-item ratio near 1 says the cost per item
// does not grow with the number of items.
inline int RunAndPrintPerItemRatios(int argc, char** argv,
                                    const std::vector<PerItemRatio>& ratios) {
  const std::vector<double> ns = RunAllAndCollectTimes(argc, argv);
  for (const PerItemRatio& r : ratios) {
    if (r.first >= ns.size() || r.second >= ns.size()) continue;
    const double a = ns[r.first] / r.first_items;
    const double b = ns[r.second] / r.second_items;
    if (b > 0) std::printf("ratio: %s = %.2f\n", r.label, a / b);
  }
  return 0;
}

}  // namespace bench
