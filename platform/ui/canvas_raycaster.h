// ui/canvas_raycaster.h: makes the canvas on its object receive pointer input: it finds the
// graphics of that canvas under a screen point that are raycast targets, inside their clip
// rectangle, and not under a canvas group that lets pointer input through. The event system
// asks every active raycaster and takes the topmost hit.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "math/vector2.h"

namespace ui {

class Canvas;
class Graphic;

struct RaycastHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas that draws it
  int sorting_order = 0;     // of that canvas
  int canvas_rank = 0;       // position of that canvas in the draw order
  int depth = 0;             // position of the graphic in its canvas's draw order
};

class CanvasRaycaster : public engine::Behaviour {
 public:
  // Appends the hits at a screen point, in no particular order.
  void Raycast(math::Vector2 screen, std::vector<RaycastHit>& hits);
  // The same for a canvas at `canvas_rank` in the UI system's draw order (UiSystem::DrawOrder):
  // the event system sorts that order once per pointer sample for all raycasters.
  void Raycast(math::Vector2 screen, std::vector<RaycastHit>& hits, int canvas_rank);
};

}  // namespace ui
