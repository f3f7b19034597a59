/*
 * Turns clicks on the blocker into closing its dialog, with the click subscription held only while
 * the object is active.
 */
#include "gui/modal.h"

#include "gui/gui_controller.h"
#include "gui/gui_manager.h"

namespace Tidewell::Gui {

void Modal::Init(GuiManager* guiManager, GuiControllerBase* dialogController) {
  _guiManager = guiManager;
  _dialogController = dialogController;
}

void Modal::OnActivate() {
  if (!_button) _button = GetComponent<ui::Button>();
  if (ui::Button* button = _button.Get())
    _click = button->Clicks().Subscribe([this] { OnClicked(); });
}

void Modal::OnDeactivate() {
  _click.Dispose();
}

void Modal::OnClicked() {
  GuiControllerBase* dialog = _dialogController.Get();
  if (!dialog) return;
  // A GuiController that is modal swallows the click, otherwise it closes itself; other dialog
  // types are closed through the manager.
  if (auto* controller = dynamic_cast<GuiController*>(dialog)) {
    if (!controller->IsModal()) controller->Close();
    return;
  }
  if (GuiManager* manager = _guiManager.Get()) manager->Close(dialog, true);
}

}  // namespace Tidewell::Gui
