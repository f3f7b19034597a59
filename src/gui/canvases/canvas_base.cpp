/*
 * Caches the object's canvas parts on creation, then drives the scale factor from the screen
 * width: once on the first frame, afterwards whenever OnFrame sees a width other than the one last
 * applied.
 */
#include "gui/canvases/canvas_base.h"

#include "engine/engine.h"
#include "engine/screen.h"
#include "frame/tidewell_log.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Canvases {

math::Rect CanvasBase::CanvasRect() const {
  engine::RectTransform* rect = _canvasTransform.Get();
  return rect ? ui::GetRect(*rect) : math::Rect{};
}

void CanvasBase::OnCreate() {
  _canvasTransform = ui::AsRect(Owner().GetTransform());
  _canvasScaler = GetComponent<ui::CanvasScaler>();
  _canvas = GetComponent<ui::Canvas>();
  if (!_canvasScaler) {
    Tidewell::Utils::TidewellLog::LogError("No CanvasScaler found");
    return;
  }
  Owner().GetEngine().MarkPersistent(Owner());
}

void CanvasBase::OnFirstFrame() {
  ScaleToWidth();
}

void CanvasBase::OnFrame() {
  // The stored width stays -1 until ScaleToWidth gets past its checks, so a canvas skipped on the
  // first frame is not retried here.
  if (_scaledForWidth >= 0 && _scaledForWidth != engine::Screen::Width()) ScaleToWidth();
}

void CanvasBase::ScaleToWidth() {
  ui::CanvasScaler* scaler = _canvasScaler.Get();
  if (!scaler || scaler->UiScaleMode() != ui::ScaleMode::ConstantPixelSize) return;
  _scaledForWidth = engine::Screen::Width();
  scaler->SetScaleFactor(static_cast<float>(engine::Screen::Width()) / kReferenceWidth);
}

}  // namespace Tidewell::Gui::Canvases
