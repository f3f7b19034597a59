// A frame with a canvas of 50 images and 50 texts (laid out by a grid, each text on its own
// image) at 720 x 1280 offscreen against an empty frame (clear and present), both through the
// same surface, render system and UI system and waited for, so the ratio is the cost of the
// UI's layout, batching and drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "headless_frame.h"
#include "ratio_main.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "render/render_system.h"
#include "render/surface.h"
#include "ui/canvas.h"
#include "ui/canvas_raycaster.h"
#include "ui/canvas_scaler.h"
#include "ui/image.h"
#include "ui/layout_group.h"
#include "ui/text.h"
#include "ui/ui_system.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kWidgets = 50;

struct Setup : bench::HeadlessFrame {
  explicit Setup(bool with_ui) : HeadlessFrame(kWidth, kHeight) {
    engine->CreateObject("camera").AddComponent<render::Camera>();
    if (!with_ui) return;

    auto& root = engine->CreateRectObject("canvas");
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::CanvasScaler>();
    root.AddComponent<ui::CanvasRaycaster>();
    auto& grid_object = engine->CreateRectObject("grid", &root);
    auto& grid_rect = static_cast<engine::RectTransform&>(grid_object.GetTransform());
    grid_rect.SetAnchorMin({0, 0});
    grid_rect.SetAnchorMax({1, 1});
    grid_rect.SetSizeDelta({-20, -20});
    auto& grid = grid_object.AddComponent<ui::GridLayoutGroup>();
    grid.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(5);
    grid.SetCellSize({130, 110});
    grid.SetSpacing({10, 10});
    for (int i = 0; i < kWidgets; ++i) {
      auto& cell = engine->CreateRectObject("cell", &grid_object);
      cell.AddComponent<ui::Image>().SetColor({0.2f + 0.01f * i, 0.4f, 0.7f, 1});
      auto& label = engine->CreateRectObject("label", &cell);
      auto& label_rect = static_cast<engine::RectTransform&>(label.GetTransform());
      label_rect.SetAnchorMin({0, 0});
      label_rect.SetAnchorMax({1, 1});
      label_rect.SetSizeDelta({0, 0});
      auto& text = label.AddComponent<ui::Text>();
      text.SetText("LEVEL " + std::to_string(i + 1));
      text.SetFontSize(26);
      text.SetAlignment(ui::TextAnchor::MiddleCenter);
    }
  }
};

void BM_Frame50ImagesAndTexts(benchmark::State& state) {
  Setup setup(true);
  setup.Frame();  // bakes the glyph atlas and compiles the shader
  for (auto _ : state) setup.Frame();
  if (ui::UiSystem* system = ui::UiSystem::Current())
    state.counters["batches"] = system->LastBatchCount();
}
BENCHMARK(BM_Frame50ImagesAndTexts)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
  Setup setup(false);
  setup.Frame();
  for (auto _ : state) setup.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv,
                                 "frame of 50 UI images and texts / empty frame at 720x1280");
}
