// A frame with the demo's screen and its dialog open over the blocker (every open animation
// finished) at 720 x 1280 offscreen, against an empty frame through the same surface and
// render system, both waited for: the cost of the GUI's layout, batching and drawing.
#include <benchmark/benchmark.h>

#include "bench_screens.h"
#include "frame/modules.h"
#include "headless_frame.h"
#include "logging/log.h"
#include "ratio_main.h"
#include "render/camera.h"
#include "ui/ui_system.h"

namespace {

void BM_FrameWithScreenAndDialog(benchmark::State& state) {
  Quenby::Common::Modules::ResetAllForTests();
  bench::HeadlessFrame frame(720, 1280);
  frame.engine->CreateObject("camera").AddComponent<render::Camera>();
  Tidewell::Gui::GuiManager* gui = bench::SetUpGui();
  gui->Show<bench::DemoScreen>(Tidewell::Gui::DisplayMode::Screen);
  gui->Show<bench::DemoDialog>(Tidewell::Gui::DisplayMode::DialogAddFront);
  for (int i = 0; i < 90; ++i) frame.Frame();  // opened, glyphs baked, shaders compiled
  for (auto _ : state) frame.Frame();
  if (ui::UiSystem* system = ui::UiSystem::Current())
    state.counters["batches"] = system->LastBatchCount();
}
BENCHMARK(BM_FrameWithScreenAndDialog)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
  bench::HeadlessFrame frame(720, 1280);
  frame.engine->CreateObject("camera").AddComponent<render::Camera>();
  frame.Frame();
  for (auto _ : state) frame.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  logging::SetLoggerEnabled(false);
  return bench::RunAndPrintRatio(argc, argv,
                                 "frame with a screen and a dialog / empty frame at 720x1280");
}
