// A frame of 200 lit meshes at 720 x 1280 offscreen against an empty frame (clear and
// present), both rendered through the same surface and render system and waited for, so the
// ratio is the cost of drawing the meshes.
#include <benchmark/benchmark.h>

#include <memory>

#include "headless_frame.h"
#include "lit_grid.h"
#include "ratio_main.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kMeshes = 200;

struct Setup : bench::HeadlessFrame {
  explicit Setup(bool with_meshes) : HeadlessFrame(kWidth, kHeight) {
    bench::AddCameraAndLight(*engine);
    if (with_meshes) bench::AddLitGrid(*engine, kMeshes);
  }
};

void BM_Frame200Meshes(benchmark::State& state) {
  Setup setup(true);
  setup.Frame();  // compiles the shaders and uploads the meshes
  for (auto _ : state) setup.Frame();
  state.counters["draw_calls"] = setup.renderer->LastFrameStats().draw_calls;
  state.counters["culled"] = setup.renderer->LastFrameStats().culled;
}
BENCHMARK(BM_Frame200Meshes)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
  Setup setup(false);
  setup.Frame();
  for (auto _ : state) setup.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "200-mesh frame / empty frame at 720x1280");
}
