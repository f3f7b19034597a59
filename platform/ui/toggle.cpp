/*
 * Flips a stored on state on left clicks and, after each write or graphic swap, enables or
 * disables the linked graphic to match.
 */
#include "ui/toggle.h"

namespace ui {

void Toggle::SetIsOn(bool on) {
  is_on_.SetValue(on);
  ShowState();
}

void Toggle::SetOnGraphic(Graphic* graphic) {
  on_graphic_ = graphic;
  ShowState();
}

void Toggle::OnPointerClick(PointerEvent& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!IsOn());
}

void Toggle::ShowState() {
  if (Graphic* g = on_graphic_.Get()) g->SetEnabled(IsOn());
}

}  // namespace ui
