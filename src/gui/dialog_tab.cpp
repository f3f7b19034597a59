/*
 * Switches a tab between its selected and deselected views and between enabled and disabled. Any
 * of the views and the button may be absent.
 */
#include "gui/dialog_tab.h"

#include "gui/gui_effect.h"

namespace Tidewell::Gui::Controllers::Elements {

void DialogTab::SetSelected(bool selected) {
  _selected = selected;
  if (engine::SceneObject* view = _selectedView.Get()) view->SetActive(selected);
  if (engine::SceneObject* view = _deselectedView.Get()) view->SetActive(!selected);
}

void DialogTab::SetTabEnabled(bool enabled) {
  using Tidewell::Utils::GuiEffect::GuiEffect;
  _enabled = enabled;
  if (enabled) {
    if (engine::SceneObject* view = _deselectedView.Get()) GuiEffect::Reset(*view, this);
  } else {
    // A disabled tab cannot stay selected, and deselecting it brings up the view that is greyed
    // next. Enabling it later does not select it again.
    SetSelected(false);
    if (engine::SceneObject* view = _deselectedView.Get()) GuiEffect::Desaturate(*view, this, true);
  }
  if (ui::Button* button = _button.Get()) button->SetInteractable(enabled);
}

}  // namespace Tidewell::Gui::Controllers::Elements
