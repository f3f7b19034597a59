// One decal stamp on a 512 x 512 box texture against a plain write of the same texels into a
// pixel array, for a 64 x 64 disc shape and for a 128 x 128 splat shape (most of whose texels
// lie on its ragged rim). Prints each stamp's time as a multiple of its plain write's, measured
// in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "math/matrix4x4.h"
#include "paint/decal_stamp.h"
#include "paint/mesh_shapes.h"
#include "paint/paint_texture.h"
#include "paint/texel_map.h"

namespace {

constexpr int kSize = 512;
const math::Vector3 kHit{0, 0, 0.5f};
const math::Vector3 kNormal{0, 0, 1};
const math::Color kColours[2] = {math::Color::kRed, math::Color::kBlue};

std::shared_ptr<const paint::ShapeTexture> ShapeOf(int which) {
  return std::make_shared<paint::ShapeTexture>(which == 0 ? paint::ShapeTexture::Disc(64)
                                                          : paint::ShapeTexture::Splat(128, 3));
}

struct Scene {
  paint::TexelMap map = paint::TexelMap::Bake(paint::MakeBox({1, 1, 1}), kSize, kSize);
  paint::PaintTexture texture{kSize, kSize, {0, 0, 0, 0}};
  std::shared_ptr<const paint::ChannelTally> tally;
  paint::DecalStyle style;

  explicit Scene(int shape) : style{math::Color::kRed, ShapeOf(shape), {0.3f, 0.3f, 0.3f}} {
    texture.SetSurfaceMask(map.SurfaceMask());
    tally = texture.Track({});
  }
  std::int64_t Stamp(int i) {
    style.color = kColours[i & 1];
    return paint::StampDecal(texture, map, math::Matrix4x4::Identity(), style, kHit, kNormal);
  }
};

// The texels one stamp covers, found by painting once.
std::vector<std::pair<int, int>> StampedTexels(int shape) {
  Scene scene(shape);
  scene.Stamp(0);
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (scene.texture.Texel(x, y).a != 0) out.emplace_back(x, y);
  return out;
}

void BM_DecalStamp(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  int i = 0;
  std::int64_t changed = 0;
  for (auto _ : state) {
    changed = scene.Stamp(i++);
    benchmark::DoNotOptimize(changed);
  }
  state.counters["texels"] = static_cast<double>(changed);
}
BENCHMARK(BM_DecalStamp)->ArgName("splat")->Arg(0)->Arg(1);

void BM_PlainWriteOfTheSameTexels(benchmark::State& state) {
  const auto texels = StampedTexels(static_cast<int>(state.range(0)));
  std::vector<math::Color32> pixels(static_cast<std::size_t>(kSize) * kSize);
  const math::Color32 colours[2] = {math::Color32::FromColor(kColours[0]),
                                    math::Color32::FromColor(kColours[1])};
  int i = 0;
  for (auto _ : state) {
    const math::Color32 c = colours[i++ & 1];
    for (const auto& [x, y] : texels) pixels[static_cast<std::size_t>(y) * kSize + x] = c;
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["texels"] = static_cast<double>(texels.size());
}
BENCHMARK(BM_PlainWriteOfTheSameTexels)->ArgName("splat")->Arg(0)->Arg(1);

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
  for (const char* shape : {"0", "1"}) {
    const std::string stamp = std::string("BM_DecalStamp/splat:") + shape;
    const std::string plain = std::string("BM_PlainWriteOfTheSameTexels/splat:") + shape;
    if (reporter.ns.count(stamp) && reporter.ns.count(plain) && reporter.ns[plain] > 0)
      std::printf("ratio: decal stamp / plain write of the same texels (%s) = %.2f\n",
                  shape[0] == '0' ? "64 x 64 disc" : "128 x 128 splat",
                  reporter.ns[stamp] / reporter.ns[plain]);
  }
  benchmark::Shutdown();
  return 0;
}
