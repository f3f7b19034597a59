/*
 * Collects the graphics of one canvas that accept the pointer at a screen point. The first
 * overload looks up the canvas's rank in the draw order and hands over to the second, which
 * filters the collected graphics and appends to hits without clearing it.
 */
#include "ui/canvas_raycaster.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/graphic.h"
#include "ui/ui_system.h"

namespace ui {

void CanvasRaycaster::Raycast(math::Vector2 screen, std::vector<RaycastHit>& hits) {
  UiSystem* system = UiSystem::Current();
  Canvas* canvas = GetComponent<Canvas>();
  if (!system || !canvas) return;
  const std::vector<Canvas*> order = system->DrawOrder();
  const auto rank = std::find(order.begin(), order.end(), canvas);
  if (rank == order.end()) return;  // drawn as part of another canvas: that one's raycaster
  Raycast(screen, hits, static_cast<int>(rank - order.begin()));
}

void CanvasRaycaster::Raycast(math::Vector2 screen, std::vector<RaycastHit>& hits,
                              int canvas_rank) {
  Canvas* canvas = GetComponent<Canvas>();
  UiSystem* system = UiSystem::Current();
  if (!canvas || !canvas->IsActiveAndEnabled() || !system) return;
  std::vector<UiSystem::Item> items;
  system->CollectGraphics(*canvas, items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    Graphic* g = items[i].graphic;
    if (!g->RaycastTarget()) continue;
    if (items[i].clipped && !items[i].clip.Contains(screen)) continue;
    if (!g->Raycast(screen, nullptr)) continue;
    if (!CanvasGroup::AllowsRaycasts(g->Owner())) continue;
    // The depth is the index among all collected items, skipped ones included, so it stays a true
    // draw position: if items 0 and 3 are hit, their depths are 0 and 3.
    hits.push_back({g, canvas, canvas->SortingOrder(), canvas_rank, static_cast<int>(i)});
  }
}

}  // namespace ui
