// One pointer sample (the event system's hit test at a screen point) over 100 UI elements
// against 10. Each element is a button-like canvas of its own (sorting override, raycaster,
// image) under one root canvas; the ratio compares the cost per element, which stays flat
// when the draw order is sorted once per sample rather than once per raycaster.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ratio_main.h"
#include "ui/canvas.h"
#include "ui/canvas_raycaster.h"
#include "ui/event_system.h"
#include "ui/image.h"
#include "ui/ui_system.h"

namespace {

struct Panel {
  engine::Engine engine;

  explicit Panel(int elements) {
    engine::Screen::SetSize(720, 1280);
    auto& root = engine.CreateRectObject("canvas");
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::CanvasRaycaster>();
    for (int i = 0; i < elements; ++i) {
      auto& element = engine.CreateRectObject("element", &root);
      auto& rect = static_cast<engine::RectTransform&>(element.GetTransform());
      rect.SetSizeDelta({60, 60});
      rect.SetAnchoredPosition({-300.0f + 60.0f * (i % 10), -500.0f + 60.0f * (i / 10)});
      auto& canvas = element.AddComponent<ui::Canvas>();
      canvas.SetOverrideSorting(true);
      canvas.SetSortingOrder(i % 3);
      element.AddComponent<ui::CanvasRaycaster>();
      element.AddComponent<ui::Image>();
    }
    engine.Step(1.0 / 60);  // lays the panel out
  }
};

void BM_PointerSample(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  Panel panel(elements);
  ui::EventSystem* events = ui::EventSystem::Current();
  const math::Vector2 point{360 - 300 + 5, 640 - 500 + 5};  // on the first element
  std::size_t hits = 0;
  for (auto _ : state) {
    auto result = events->RaycastAll(point);
    hits = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_PointerSample)->Arg(100)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintPerItemRatios(
      argc, argv, {{"pointer sample per element, 100 / 10 elements", 0, 100, 1, 10}});
}
