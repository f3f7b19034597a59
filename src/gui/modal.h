// gui/modal.h: the modal blocker: a full-screen button (template "Modal") the GUI manager puts
// directly beneath the topmost dialog, so nothing under the dialog can be touched. A click on
// it closes the dialog unless the dialog is modal.
#pragma once

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "rx/disposable.h"
#include "ui/button.h"

namespace Tidewell::Gui {

class GuiManager;
class GuiControllerBase;

class Modal : public engine::Behaviour {
 public:
  void Init(GuiManager* guiManager, GuiControllerBase* dialogController);
  void OnClicked();
  GuiControllerBase* Dialog() const { return _dialogController.Get(); }

  static void Describe(assets::Fields<Modal>& f) { f.Add("_button", &Modal::_button); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  engine::Ref<GuiManager> _guiManager;
  engine::Ref<GuiControllerBase> _dialogController;
  engine::Ref<ui::Button> _button;  // the full-screen button
  rx::Disposable _click;
};

}  // namespace Tidewell::Gui
