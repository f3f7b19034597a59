/*
 * Checks the device score both by real measurement and with a replaced one. The first two tests
 * differ only in whether a surface, and with it a GL context, is alive during Measure. The third
 * swaps in a fixed result to follow the static score and run count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "render/graphics.h"
#include "render/render_target.h"
#include "render/surface.h"
#include "services/device_rating/device_rating.h"

namespace {

using services::DeviceRating;
using services::DeviceRatingOptions;
using services::DeviceRatingResult;

constexpr DeviceRatingOptions kShort{0.01, 0.01, 64};

TEST(DeviceRating, WithAGlContextBothPartsScoreAndTheScoreIsTheirMean) {
  render::SurfaceOptions options;
  options.width = 32;
  options.height = 32;
  options.headless = true;
  // Has to be alive while Measure runs, and its end leaves the next test without a context.
  render::Surface surface(options);
  const DeviceRatingResult result = DeviceRating::Measure(kShort);
  EXPECT_GT(result.cpu, 0);
  EXPECT_GT(result.gpu, 0);
  EXPECT_FLOAT_EQ(result.average, (result.cpu + result.gpu) / 2);
  EXPECT_EQ(render::RenderTarget::Active(), nullptr) << "the screen stays the active target";
}

TEST(DeviceRating, WithoutAGlContextNoRatingIsComputed) {
  const DeviceRatingResult result = DeviceRating::Measure(kShort);
  EXPECT_GT(result.cpu, 0);
  EXPECT_EQ(result.gpu, 0);
  // The mean is not taken over the CPU part alone; without a GPU score it stays 0.
  EXPECT_EQ(result.average, 0);
}

TEST(DeviceRating, RunBenchmarkKeepsTheLastScoreAndCountsItsRuns) {
  DeviceRating::ResetForTests();
  float next = 12.5f;
  // Captures `next` by reference, so changing the variable changes the result of the following
  // run.
  DeviceRating::SetMeasureForTests([&] { return DeviceRatingResult{next, next, next, 0}; });
  EXPECT_EQ(DeviceRating::AverageScore(), 0) << "no score before a run";
  DeviceRating::RunBenchmark();
  next = 80;
  DeviceRating::RunBenchmark();
  // The last score replaces the earlier one; a mean of 12.5 and 80 would give 46.25.
  EXPECT_EQ(DeviceRating::AverageScore(), 80);
  EXPECT_EQ(DeviceRating::BenchmarkRuns(), 2);
  DeviceRating::ResetForTests();
  EXPECT_EQ(DeviceRating::BenchmarkRuns(), 0);
  EXPECT_EQ(DeviceRating::AverageScore(), 0);
}

}  // namespace
