/*
 * Tracks press and hover and tints the target graphic to match. Leaving the object ends the press,
 * and coming back doesn't resume it.
 */
#include "ui/selectable.h"

#include "engine/scene_object.h"
#include "ui/canvas_group.h"

namespace ui {

void Selectable::SetInteractable(bool value) {
  interactable_ = value;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return GetComponent<Graphic>();
}

// A press is refused while not interactable, but release and exit clear it regardless, so it can't
// stick.
void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  pressed_ = false;
  UpdateTint();
}

void Selectable::OnActivate() {
  UpdateTint();
}

void Selectable::OnDeactivate() {
  pressed_ = hovered_ = false;
  if (Graphic* g = TargetGraphic()) g->SetTint(normal_);
}

// Interactability also depends on the canvas group and the active state, which change without a
// call here, so the tint is refreshed each time.
void Selectable::OnAfterFrame() {
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!IsInteractable())
    g->SetTint(disabled_);
  else
    g->SetTint(pressed_ ? pressed_color_ : normal_);
}

}  // namespace ui
