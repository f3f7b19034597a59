/*
 * Turns pointer and activation callbacks into two flags, from which UpdateTint picks the target's
 * colour; repeating it after each frame shows changes that raise no event.
 */
#include "ui/widget.h"

#include "engine/scene_object.h"
#include "ui/canvas_group.h"

namespace ui {

void Widget::SetInteractable(bool value) {
  interactable_ = value;
  UpdateTint();
}

bool Widget::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

Graphic* Widget::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return GetComponent<Graphic>();
}

void Widget::OnPointerDown(PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

// Has no interactable check, so a widget disabled while held still loses its pressed state.
void Widget::OnPointerUp(PointerEvent&) {
  pressed_ = false;
  UpdateTint();
}

void Widget::OnPointerEnter(PointerEvent&) {
  hovered_ = true;
}

void Widget::OnPointerExit(PointerEvent&) {
  hovered_ = false;
  pressed_ = false;
  UpdateTint();
}

void Widget::OnActivate() {
  UpdateTint();
}

void Widget::OnDeactivate() {
  pressed_ = hovered_ = false;
  // Set directly because UpdateTint would choose the disabled colour for a widget that is no
  // longer active.
  if (Graphic* g = TargetGraphic()) g->SetTint(normal_);
}

void Widget::OnAfterFrame() {
  UpdateTint();
}

void Widget::UpdateTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!IsInteractable())
    g->SetTint(disabled_);
  else
    g->SetTint(pressed_ ? pressed_color_ : normal_);
}

}  // namespace ui
