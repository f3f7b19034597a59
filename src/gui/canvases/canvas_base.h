// gui/canvases/canvas_base.h: the common part of the GUI's two root canvases: the canvas, its
// scaler and rect transform on the same object, kept across scene changes, and scaled to the
// device width. The game is drawn for a portrait phone 720 pixels wide, so a constant-pixel-
// size scaler gets the factor screen width / 720 (1.0 at 720, 1.5 at 1080); the factor
// follows the screen when its width changes.
#pragma once

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "math/rect.h"
#include "ui/canvas.h"
#include "ui/canvas_scaler.h"

namespace Tidewell::Gui::Canvases {

class CanvasBase : public engine::Behaviour {
 public:
  // The width in pixels the GUI is laid out for.
  static constexpr float kReferenceWidth = 720.0f;

  ui::Canvas* CanvasObject() const { return _canvas.Get(); }  // the canvas on the object
  engine::RectTransform* CanvasRectTransform() const { return _canvasTransform.Get(); }
  math::Rect CanvasRect() const;  // the rectangle of its rect transform
  virtual ui::ScaleMode GetUiScaleMode() const { return ui::ScaleMode::ConstantPixelSize; }

 protected:
  // Takes the object's parts; without a canvas scaler logs "No CanvasScaler found" and the
  // object is not kept across scene changes.
  void OnCreate() override;
  void OnFirstFrame() override;  // scales a constant-pixel-size canvas to the screen width
  void OnFrame() override;       // and again when the width changes

  engine::Ref<ui::CanvasScaler> _canvasScaler;
  engine::Ref<engine::RectTransform> _canvasTransform;
  engine::Ref<ui::Canvas> _canvas;

 private:
  void ScaleToWidth();
  int _scaledForWidth = -1;
};

}  // namespace Tidewell::Gui::Canvases
