// services/device_rating/device_rating.h: the device rating, a short benchmark of our own that
// scores how much work the device does per second: CPU arithmetic and GPU fill through a
// shaded full-target quad, each for a fraction of a second. The game's quality manager runs
// it once per installation and picks a tier from the score. Main thread; the GPU part needs
// the GL context of an open surface.
//
// The scale (points): 100 on each part is what Mesa's llvmpipe scores on a 15-thread x86
// desktop, this project's build machine. CPU points grow with 4x4 matrix products per second
// on one thread (300,000 per point); GPU points with pixels per second of the rating shader,
// a dozen dependent trigonometric steps per pixel (4 million per point). The device score is
// the mean of the two, or 0 when either cannot be measured (no GL context). A GPU in hardware
// fills far faster and scores in the hundreds or thousands.
#pragma once

#include <functional>

namespace services {

struct DeviceRatingOptions {
  double cpu_seconds = 0.08;  // time given to each part
  double gpu_seconds = 0.12;
  int gpu_size = 512;  // side of the square target the GPU part fills
};

struct DeviceRatingResult {
  float cpu = 0;       // CPU points
  float gpu = 0;       // GPU points; 0 without a GL context
  float average = 0;   // the device score; 0 when no rating could be computed
  double seconds = 0;  // wall time the benchmark took
};

class DeviceRating {
 public:
  // Runs the benchmark (or the measure tests installed) and keeps its result.
  static void RunBenchmark();
  // The score of the last run; 0 before any run or when no rating could be computed.
  static float AverageScore() { return last_.average; }
  static const DeviceRatingResult& LastResult() { return last_; }
  // How many times RunBenchmark ran since the start (or the last ResetForTests).
  static int BenchmarkRuns() { return runs_; }

  // The real benchmark, without keeping its result.
  static DeviceRatingResult Measure(const DeviceRatingOptions& options = {});

  // ---- for tests: the benchmark's time-based score made exact
  // Replaces what RunBenchmark measures; a null function restores the real benchmark.
  static void SetMeasureForTests(std::function<DeviceRatingResult()> measure);
  // Forgets the last result and the run count and restores the real benchmark.
  static void ResetForTests();

 private:
  static inline DeviceRatingResult last_;
  static inline int runs_ = 0;
};

}  // namespace services
