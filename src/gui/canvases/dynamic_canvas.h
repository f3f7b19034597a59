// gui/canvases/dynamic_canvas.h: the second root canvas, with a container for GUI parts
// that stay and one for parts that come and go (effects flying across screens). Kept across
// scene changes; the latest one is the instance.
#pragma once

#include "gui/canvases/canvas_base.h"

namespace Tidewell::Gui::Canvases {

class DynamicCanvas : public CanvasBase {
 public:
  static DynamicCanvas* Instance();  // the live dynamic canvas, or null
  engine::RectTransform* PersistentContainer() const { return _persistentContainer.Get(); }
  engine::RectTransform* TemporaryContainer() const { return _temporaryContainer.Get(); }
  math::Vector2 Resolution() const;  // the scaler's reference resolution

  // Enables or disables the canvas of every active direct child.
  void SetCanvasesEnabled(bool enabled);
  static void CanvasSetEnabled(engine::SceneObject& obj, bool enabled);

  static void Describe(assets::Fields<DynamicCanvas>& f) {
    f.Add("_persistentContainer", &DynamicCanvas::_persistentContainer)
        .Add("_temporaryContainer", &DynamicCanvas::_temporaryContainer);
  }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> _persistentContainer;
  engine::Ref<engine::RectTransform> _temporaryContainer;
};

}  // namespace Tidewell::Gui::Canvases
