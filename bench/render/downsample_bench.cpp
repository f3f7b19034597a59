// A 720 x 1280 frame of 200 lit meshes drawn natively, and drawn into an intermediate target
// standing in for the screen that a copy camera scales up to the screen, as the quality
// tiers do: at full size, at half and quarter size, through the colour grade, and with 4x
// multisampling. Every frame is waited for; the ratios to the native frame are printed.
#include <benchmark/benchmark.h>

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
    bench::AddRoom(*engine);
    bench::AddLitGrid(*engine, kMeshes, kSize);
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
  benchmark::Initialize(&argc, argv);
  struct Collector : benchmark::ConsoleReporter {
    std::vector<std::pair<std::string, double>> runs;
    void ReportRuns(const std::vector<Run>& reports) override {
      for (const auto& r : reports) runs.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
      ConsoleReporter::ReportRuns(reports);
    }
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!reporter.runs.empty() && reporter.runs[0].second > 0)
    for (const auto& [name, ns] : reporter.runs)
      std::printf("ratio: %s / %s = %.2f\n", name.c_str(), reporter.runs[0].first.c_str(),
                  ns / reporter.runs[0].second);
  benchmark::Shutdown();
  return 0;
}
