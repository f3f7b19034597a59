// A frame of the shipped carousel list being dragged, with 10 entries against 10,000, in one
// engine without a renderer (the GUI set up as the game does; one injected move a frame, back
// and forth). Bounded: 5 units a frame for a second each way, within the 10 entries' range;
// looped: 20 units a frame, recycling all the way. Each pair's ratio says what a long list
// costs per frame over a short one: near 1 when only a screenful of views does any work.
#include <benchmark/benchmark.h>

#include "bench_screens.h"
#include "engine/engine.h"
#include "frame/modules.h"
#include "gui/carousel/carousel_list.h"
#include "logging/log.h"
#include "ratio_main.h"
#include "ui/pointer_input.h"
#include "ui/rect_layout.h"

namespace {

using Tidewell::Gui::Carousel::CarouselList;

void ScrollList(benchmark::State& state, bool looped, float step) {
  Quenby::Common::Modules::ResetAllForTests();
  ui::PointerInput::Reset();
  engine::Engine engine;
  Tidewell::Gui::GuiManager* gui = bench::SetUpGui();
  engine::SceneObject& panel = engine.CreateRectObject("panel", &gui->GetStaticCanvas()->Owner());
  static_cast<engine::RectTransform&>(panel.GetTransform()).SetSizeDelta({560, 600});
  CarouselList* list = CarouselList::Create(panel);
  list->Scroller()->SetLooped(looped);
  const int count = static_cast<int>(state.range(0));
  std::vector<Tidewell::Gui::Carousel::CarouselListEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back({"Entry " + std::to_string(i), nullptr});
  list->SetEntries(std::move(entries));
  for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60.0);

  const math::Vector2 start{360, 640};
  math::Vector2 at = start;
  ui::PointerInput::InjectDown(at);
  engine.Step(1.0 / 60.0);
  at.y += 12;  // past the drag threshold
  ui::PointerInput::InjectMove(at);
  engine.Step(1.0 / 60.0);
  long frame = 0;
  for (auto _ : state) {
    at.y += (frame++ / 60) % 2 == 0 ? step : -step;
    ui::PointerInput::InjectMove(at);
    engine.Step(1.0 / 60.0);
  }
  state.counters["views"] = static_cast<double>(list->ViewCount());
  ui::PointerInput::InjectUp(at);
  engine.Step(1.0 / 60.0);
  ui::PointerInput::Reset();
}

void BM_ScrollList(benchmark::State& state) {
  ScrollList(state, false, 5);
}
BENCHMARK(BM_ScrollList)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScrollLoopedList(benchmark::State& state) {
  ScrollList(state, true, 20);
}
BENCHMARK(BM_ScrollLoopedList)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  logging::SetLoggerEnabled(false);
  return bench::RunAndPrintPerItemRatios(
      argc, argv,
      {{"frame dragging a list of 10,000 / of 10", 1, 1, 0, 1},
       {"frame dragging a looped list of 10,000 / of 10", 3, 1, 2, 1}});
}
