// One decal stamp (a 64 x 64 disc shape on a 512 x 512 box texture) against a plain write of
// the same texels into a pixel array.
#include <benchmark/benchmark.h>

#include "ratio_main.h"

#include <cstdint>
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

struct Scene {
  paint::TexelMap map = paint::TexelMap::Bake(paint::MakeBox({1, 1, 1}), kSize, kSize);
  paint::PaintTexture texture{kSize, kSize, {0, 0, 0, 0}};
  std::shared_ptr<const paint::ChannelTally> tally;
  paint::DecalStyle style{math::Color::kRed,
                          std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::Disc(64)),
                          {0.3f, 0.3f, 0.3f}};

  Scene() {
    texture.SetSurfaceMask(map.SurfaceMask());
    tally = texture.Track({});
  }
  std::int64_t Stamp(int i) {
    style.color = kColours[i & 1];
    return paint::StampDecal(texture, map, math::Matrix4x4::Identity(), style, kHit, kNormal);
  }
};

// The texels one stamp covers, found by painting once.
std::vector<std::pair<int, int>> StampedTexels() {
  Scene scene;
  scene.Stamp(0);
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (scene.texture.Texel(x, y).a != 0) out.emplace_back(x, y);
  return out;
}

void BM_DecalStamp(benchmark::State& state) {
  Scene scene;
  int i = 0;
  std::int64_t changed = 0;
  for (auto _ : state) {
    changed = scene.Stamp(i++);
    benchmark::DoNotOptimize(changed);
  }
  state.counters["texels"] = static_cast<double>(changed);
}
BENCHMARK(BM_DecalStamp);

void BM_PlainWriteOfTheSameTexels(benchmark::State& state) {
  const auto texels = StampedTexels();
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
BENCHMARK(BM_PlainWriteOfTheSameTexels);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "decal stamp / plain write of the same texels");
}
