/*
 * Left clicks and calls from code both pass through Press, which checks interactability.
 */
#include "ui/button.h"

namespace ui {

void Button::Press() {
  if (!IsInteractable()) return;
  clicked_.OnNext(rx::Unit{});
}

void Button::OnPointerClick(PointerEvent& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

}  // namespace ui
