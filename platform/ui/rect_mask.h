// ui/rect_mask.h: clips the graphics of its object and everything below it to its rectangle
// on screen (scroll views, pages). Nested masks clip to the overlap.
#pragma once

#include "engine/behaviour.h"
#include "math/rect.h"

namespace ui {

class RectMask : public engine::Behaviour {
 public:
  // The screen rectangle (pixels) it clips to.
  math::Rect ScreenRect() const;
};

}  // namespace ui
