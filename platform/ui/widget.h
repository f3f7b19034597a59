// ui/widget.h: the base of widgets the pointer presses (buttons, toggles, scrollbars):
// the interactable switch, the pressed and hovered state from pointer events, and the state
// tint of a target graphic (normal, pressed, disabled). A widget is interactable when
// its own switch is on, it is active and enabled, and no canvas group above forbids it.
#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "math/color.h"
#include "ui/graphic.h"
#include "ui/pointer_events.h"

namespace ui {

class Widget : public engine::Behaviour,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
 public:
  bool Interactable() const { return interactable_; }  // the own switch
  void SetInteractable(bool value);
  bool IsInteractable() const;  // the switch, active and enabled, and the canvas groups
  bool IsPressed() const { return pressed_; }
  bool IsHovered() const { return hovered_; }

  // The graphic tinted by state; the graphic on the same object unless set.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
  math::Color NormalColor() const { return normal_; }
  void SetNormalColor(math::Color c) { normal_ = c; }
  math::Color PressedColor() const { return pressed_color_; }
  void SetPressedColor(math::Color c) { pressed_color_ = c; }
  math::Color DisabledColor() const { return disabled_; }
  void SetDisabledColor(math::Color c) { disabled_ = c; }

  void OnPointerDown(PointerEvent& data) override;
  void OnPointerUp(PointerEvent& data) override;
  void OnPointerEnter(PointerEvent& data) override;
  void OnPointerExit(PointerEvent& data) override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnAfterFrame() override;  // follows canvas group changes
  void UpdateTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  engine::Ref<Graphic> target_;
  math::Color normal_ = math::Color::kWhite;
  math::Color pressed_color_{0.78f, 0.78f, 0.78f, 1};
  math::Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace ui
