// bench/ratio_main.h: a benchmark main that runs two benchmarks and prints the ratio of the
// first one's time to the second's, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <vector>

namespace bench {

inline int RunAndPrintRatio(int argc, char** argv, const char* label) {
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
    std::printf("ratio: %s = %.2f\n", label, reporter.ns[0] / reporter.ns[1]);
  benchmark::Shutdown();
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

// Runs every benchmark and prints each ratio, measured in the same run. A per-item ratio near 1
// says the cost per item does not grow with the number of items.
inline int RunAndPrintPerItemRatios(int argc, char** argv,
                                    const std::vector<PerItemRatio>& ratios) {
  benchmark::Initialize(&argc, argv);
  struct Collector : benchmark::ConsoleReporter {
    std::vector<double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const auto& r : runs) ns.push_back(r.GetAdjustedRealTime());
      ConsoleReporter::ReportRuns(runs);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const PerItemRatio& r : ratios) {
    if (r.first >= reporter.ns.size() || r.second >= reporter.ns.size()) continue;
    const double a = reporter.ns[r.first] / r.first_items;
    const double b = reporter.ns[r.second] / r.second_items;
    if (b > 0) std::printf("ratio: %s = %.2f\n", r.label, a / b);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
