/*
 * Tracks the current canvas in one function-local static reference, which OnCreate overwrites and
 * Instance() reads, and switches the canvases of child objects on or off.
 */
#include "gui/canvases/dynamic_canvas.h"

#include "common/scene_object_extensions.h"

namespace Tidewell::Gui::Canvases {

namespace {
engine::Ref<DynamicCanvas>& InstanceRef() {
  static engine::Ref<DynamicCanvas> instance;
  return instance;
}
}  // namespace

DynamicCanvas* DynamicCanvas::Instance() {
  return InstanceRef().Get();
}

math::Vector2 DynamicCanvas::Resolution() const {
  return _canvasScaler ? _canvasScaler->ReferenceResolution() : math::Vector2{};
}

void DynamicCanvas::OnCreate() {
  CanvasBase::OnCreate();
  InstanceRef() = this;
}

void DynamicCanvas::OnDestroy() {
  // A newer canvas may have taken over the reference by now; clearing it without this test would
  // lose that one.
  if (InstanceRef().Get() == this) InstanceRef() = nullptr;
}

void DynamicCanvas::SetCanvasesEnabled(bool enabled) {
  // Inactive children are passed over, so one activated later still has its earlier canvas state.
  SceneObjectExtensions::GetChildren(
      &Owner().GetTransform(), [](engine::SceneObject& child) { return child.ActiveSelf(); },
      [enabled](engine::SceneObject& child) { CanvasSetEnabled(child, enabled); });
}

void DynamicCanvas::CanvasSetEnabled(engine::SceneObject& obj, bool enabled) {
  if (auto* canvas = obj.GetComponent<ui::Canvas>()) canvas->SetEnabled(enabled);
}

}  // namespace Tidewell::Gui::Canvases
