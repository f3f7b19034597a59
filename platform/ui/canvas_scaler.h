// ui/canvas_scaler.h: sets the scale factor of the root canvas on its object in every layout
// pass: a constant factor (constant pixel size), or one that fits a reference resolution to
// the screen, matching its width, its height or a blend of both (scale with screen size).
// Scenes put one beside each root canvas.
#pragma once

#include "engine/behaviour.h"
#include "math/vector2.h"

namespace ui {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public engine::Behaviour {
 public:
  ScaleMode UiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
  float ScaleFactor() const { return scale_factor_; }  // used with ConstantPixelSize
  void SetScaleFactor(float factor) { scale_factor_ = factor > 0 ? factor : scale_factor_; }
  const math::Vector2& ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(math::Vector2 r) { reference_ = r; }
  // 0 matches the reference width, 1 the height, between blends them (in log space).
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match < 0 ? 0 : (match > 1 ? 1 : match); }

  // The factor for a screen of the size.
  float FactorFor(int screen_width, int screen_height) const;
  // Sets the factor of the canvas on the same object (the UI system calls it each pass).
  void Apply(int screen_width, int screen_height);

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scale_factor_ = 1.0f;
  math::Vector2 reference_{800, 600};
  float match_ = 0.0f;
};

}  // namespace ui
