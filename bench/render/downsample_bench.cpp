// A 720 x 1280 frame of a room with 200 lit, half-painted props (about a hundred triangles
// each), drawn natively, and drawn into an intermediate target standing in for the screen
// that a copy camera scales up to the screen, as the quality tiers do: at full size, at half
// and quarter size, through the colour grade, and with 4x multisampling. Every frame is
// waited for. By default the variants are interleaved over repetitions and the ratios of
// their medians to the native frame are printed. On Mesa's llvmpipe the rasteriser's threads
// share the machine's cores: LP_NUM_THREADS=2 stands for a weaker device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "headless_frame.h"
#include "lit_grid.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "render/material.h"
#include "render/render_target.h"
#include "render/texture.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kMeshes = 200;
constexpr float kSize = 1.2f;

struct Variant {
  float scale = 1;  // 0: no intermediate target
  int samples = 1;
  bool grade = false;
};

struct Setup : bench::HeadlessFrame {
  explicit Setup(const Variant& v) : HeadlessFrame(kWidth, kHeight) {
    render::Camera& main = bench::AddCameraAndLight(*engine);
    // Half-painted surfaces, as in play: every pixel reads the paint texture too.
    auto paint = std::make_shared<render::Texture2D>(256, 256, math::Color32{220, 40, 120, 128});
    bench::AddRoom(*engine, paint);
    bench::AddLitGrid(*engine, kMeshes, kSize, bench::PropShapes(), paint);
    if (v.scale == 0) return;
    target = std::make_shared<render::RenderTarget>(static_cast<int>(kWidth * v.scale),
                                                    static_cast<int>(kHeight * v.scale));
    target->SetSamples(v.samples);
    main.SetIntermediateTarget(target);
    auto& copier = engine->CreateObject("copy").AddComponent<render::Camera>();
    copier.SetCullingMask(0);
    copier.SetClearFlags(render::ClearFlags::Nothing);
    copier.SetDepth(main.Depth() + 1);
    if (v.grade) {
      grade = render::Material::Create("ColorGrade");
      grade->SetFloat("_Vignette", 0.3f);
    }
    copy = copier.AddBeforeRender([this](render::Camera&) {
      if (grade)
        render::Graphics::Blit(*target, nullptr, *grade);
      else
        render::Graphics::Blit(*target, nullptr);
    });
  }
  std::shared_ptr<render::RenderTarget> target;
  std::shared_ptr<render::Material> grade;
  rx::Disposable copy;
};

void BM_Frame(benchmark::State& state, Variant variant) {
  Setup setup(variant);
  setup.Frame();  // compiles the shaders, uploads the meshes, allocates the target
  for (auto _ : state) setup.Frame();
  state.counters["triangles"] = setup.renderer->LastFrameStats().triangles;
}
BENCHMARK_CAPTURE(BM_Frame, native, Variant{0, 1, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, full_size_target, Variant{1, 1, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, half_size_target, Variant{0.5f, 1, false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, quarter_size_target, Variant{0.25f, 1, false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, half_size_graded, Variant{0.5f, 1, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, full_size_msaa4, Variant{1, 4, false})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Other programs share this machine's cores with the software rasteriser: the variants are
  // interleaved over repetitions and the medians compared, unless the command line says else.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  if (argc == 1) args.insert(args.end(), {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  struct Collector : benchmark::ConsoleReporter {
    std::vector<std::pair<std::string, double>> runs;  // medians, or single runs
    void ReportRuns(const std::vector<Run>& reports) override {
      for (const auto& r : reports) {
        const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
        const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
        if (median || single) runs.emplace_back(r.run_name.str(), r.GetAdjustedRealTime());
      }
      ConsoleReporter::ReportRuns(reports);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto native = std::find_if(reporter.runs.begin(), reporter.runs.end(), [](const auto& r) {
    return r.first.find("native") != std::string::npos;
  });
  if (native != reporter.runs.end() && native->second > 0)
    for (const auto& [name, ns] : reporter.runs)
      std::printf("ratio: %s / native = %.2f\n", name.c_str(), ns / native->second);
  benchmark::Shutdown();
  return 0;
}
