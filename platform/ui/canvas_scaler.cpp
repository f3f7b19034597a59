/*
 * Works out a canvas scale factor from the screen size and applies it to root canvases only.
 */
#include "ui/canvas_scaler.h"

#include <cmath>

#include "engine/scene_object.h"
#include "ui/canvas.h"

namespace ui {

float CanvasScaler::FactorFor(int screen_width, int screen_height) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return scale_factor_;
  if (reference_.x <= 0 || reference_.y <= 0 || screen_width <= 0 || screen_height <= 0)
    return 1.0f;
  const float log_width = std::log2(static_cast<float>(screen_width) / reference_.x);
  const float log_height = std::log2(static_cast<float>(screen_height) / reference_.y);
  // Blending logarithms treats doubling and halving evenly: 1600x600 against 800x600 gives logs 1
  // and 0, so match 0.5 yields 2^0.5, about 1.41.
  return std::exp2(log_width + (log_height - log_width) * match_);
}

void CanvasScaler::Apply(int screen_width, int screen_height) {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsRootCanvas()) return;
  canvas->SetScaleFactor(FactorFor(screen_width, screen_height));
}

}  // namespace ui
