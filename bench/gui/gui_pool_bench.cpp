// Showing and closing the demo's screen through the pool "GuiPool" (spawn, open, place,
// stack; then despawn), against instantiating the same template and destroying it, in one
// engine without a renderer. The ratio is what pooling saves per showing.
#include <benchmark/benchmark.h>

#include "bench_screens.h"
#include "engine/engine.h"
#include "frame/modules.h"
#include "gui/gui_templates.h"
#include "logging/log.h"
#include "ratio_main.h"

namespace {

void BM_ShowAndClosePooledScreen(benchmark::State& state) {
  Quenby::Common::Modules::ResetAllForTests();
  engine::Engine engine;
  Tidewell::Gui::GuiManager* gui = bench::SetUpGui();
  gui->Close(gui->Show<bench::DemoScreen>(Tidewell::Gui::DisplayMode::Screen), false);
  for (auto _ : state) {
    auto* screen = gui->Show<bench::DemoScreen>(Tidewell::Gui::DisplayMode::Screen);
    gui->Close(screen, false);
  }
}
BENCHMARK(BM_ShowAndClosePooledScreen)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyScreen(benchmark::State& state) {
  Quenby::Common::Modules::ResetAllForTests();
  engine::Engine engine;
  Tidewell::Gui::GuiManager* gui = bench::SetUpGui();
  auto source = assets::Database::Main().LoadTemplate("gui/demo/DemoScreen.json");
  engine::SceneObject& parent = gui->GetStaticCanvas()->Owner();
  for (auto _ : state) {
    engine::SceneObject& screen = Tidewell::Gui::GuiTemplates::Instantiate(*source, &parent);
    engine.DestroyImmediate(screen);
  }
}
BENCHMARK(BM_InstantiateAndDestroyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  logging::SetLoggerEnabled(false);
  return bench::RunAndPrintRatio(argc, argv, "pooled show and close / instantiate and destroy");
}
