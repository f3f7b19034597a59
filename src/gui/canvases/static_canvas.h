// gui/canvases/static_canvas.h: the root canvas under which the GUI manager places every
// screen and dialog. It carries the fade overlay's canvas group, and makes the GUI not
// interactable while any screen animator below it is part-way through its "Open" or "Close"
// state (or while input is blocked by SetInputBlock). One per process: a second one
// destroys itself.
#pragma once

#include <vector>

#include "animation/animator.h"
#include "gui/canvases/canvas_base.h"
#include "math/vector2.h"
#include "ui/canvas_group.h"

namespace Tidewell::Gui::Canvases {

class StaticCanvas : public CanvasBase {
 public:
  static StaticCanvas* Instance();  // the live static canvas, or null
  ui::CanvasGroup* FadeCanvasGroup() const { return fadeCanvasGroup.Get(); }
  math::Vector2 ReferenceResolution();
  void SetInputBlock(bool blocked) { _inputBlocked = blocked; }
  bool InputBlocked() const { return _inputBlocked; }

  static void Describe(assets::Fields<StaticCanvas>& f) {
    f.Add("fadeCanvasGroup", &StaticCanvas::fadeCanvasGroup);
  }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  ui::CanvasGroup* Group();

  engine::Ref<ui::CanvasGroup> fadeCanvasGroup;
  bool _inputBlocked = false;
  std::vector<engine::Ref<animation::Animator>> currentAnimators;
  std::size_t childCount = 0;
  engine::Ref<ui::CanvasGroup> canvasGroup;
};

}  // namespace Tidewell::Gui::Canvases
