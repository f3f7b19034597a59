// Counting cost per frame across texture sizes: reading the coverage of two channel counters
// (what coverage code does every frame) against a full recount of the texture, for 128, 256,
// 512 and 1024 texels per side. Prints each cost relative to the 128 x 128 one: the counter
// read stays flat while the recount grows with the texel count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "math/matrix4x4.h"
#include "paint/channel_tally.h"
#include "paint/decal_stamp.h"
#include "paint/mesh_shapes.h"
#include "paint/paint_texture.h"
#include "paint/percentage.h"
#include "paint/texel_map.h"

namespace {

constexpr int kSizes[] = {128, 256, 512, 1024};

// A box texture with a dozen decals on it and two counters.
struct Painted {
  paint::PaintTexture texture;
  std::vector<std::shared_ptr<const paint::ChannelTally>> tallies;

  explicit Painted(int size) : texture(size, size, {0, 0, 0, 0}) {
    const auto map = paint::TexelMap::Bake(paint::MakeBox({1, 1, 1}), size, size);
    texture.SetSurfaceMask(map.SurfaceMask());
    tallies = {texture.Track({}), texture.Track({0.5f, 0.5f, 0.5f, 0.2f})};
    for (int i = 0; i < 12; ++i)
      paint::StampDecal(texture, map, math::Matrix4x4::Identity(),
                        {math::Color::kRed, nullptr, {0.3f, 0.3f, 0.3f}},
                        {-0.3f + 0.05f * i, 0.1f, 0.5f}, {0, 0, 1});
  }
};

void BM_CounterRead(benchmark::State& state) {
  Painted painted(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::int64_t total = 0, alpha = 0;
    for (const auto& t : painted.tallies) {
      total += t->Total();
      alpha += t->Count(paint::Channel::kAlpha);
    }
    double percent = paint::RatioToPercentage(
        paint::DivideOrZero(static_cast<double>(alpha), static_cast<double>(total)));
    benchmark::DoNotOptimize(percent);
  }
}

void BM_FullRecount(benchmark::State& state) {
  Painted painted(static_cast<int>(state.range(0)));
  const auto& texture = painted.texture;
  for (auto _ : state) {
    std::int64_t total = 0, alpha = 0;
    const auto pixels = texture.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (!texture.IsCounted(i)) continue;
      ++total;
      alpha += pixels[i].a > 127;
    }
    double percent = paint::RatioToPercentage(
        paint::DivideOrZero(static_cast<double>(alpha), static_cast<double>(total)));
    benchmark::DoNotOptimize(percent);
  }
}

BENCHMARK(BM_CounterRead)->Arg(128)->Arg(256)->Arg(512)->Arg(1024);
BENCHMARK(BM_FullRecount)->Arg(128)->Arg(256)->Arg(512)->Arg(1024);

struct Collector : benchmark::ConsoleReporter {
  std::map<std::string, double> ns;  // by run name
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"BM_CounterRead", "BM_FullRecount"}) {
    const std::string base = std::string(name) + "/128";
    if (!reporter.ns.count(base) || reporter.ns[base] <= 0) continue;
    std::printf("%s per frame, relative to 128x128:", name);
    for (int size : kSizes) {
      const std::string key = std::string(name) + "/" + std::to_string(size);
      if (reporter.ns.count(key))
        std::printf("  %dx%d %.2f", size, size, reporter.ns[key] / reporter.ns[base]);
    }
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
