// bench/ratio_main.h: a benchmark main that runs two benchmarks and prints the ratio of the
// first one's time to the second's, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace bench
