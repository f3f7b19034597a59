/*
 * Gives a controller its own canvas for dialog modes and drops it for the others; Hide relies on
 * that choice, so Setup has to run before it.
 */
#include "gui/gui_controller_base.h"

#include "engine/engine.h"
#include "ui/canvas_raycaster.h"

namespace Tidewell::Gui {

void GuiControllerBase::Setup(DisplayMode displayMode) {
  _displayMode = displayMode;
  if (!InOwnCanvas()) {
    // A pooled controller shown before as a dialog leaves its added canvas behind.
    if (ui::Canvas* added = _addedCanvas.Get()) Owner().GetEngine().Destroy(*added);
    if (engine::Component* raycaster = _addedRaycaster.Get())
      Owner().GetEngine().Destroy(*raycaster);
    _addedCanvas = nullptr;
    _addedRaycaster = nullptr;
    _canvas = nullptr;
    return;
  }
  ui::Canvas* canvas = GetComponent<ui::Canvas>();
  if (!canvas) {
    canvas = &Owner().AddComponent<ui::Canvas>();
    canvas->SetAdditionalShaderChannels(ui::ShaderChannels::TexCoord1 |
                                        ui::ShaderChannels::TexCoord2 |
                                        ui::ShaderChannels::TexCoord3);
    // Only a canvas created here is remembered for removal; one the object already had is used as
    // it is and stays when the mode changes.
    _addedCanvas = canvas;
  }
  _canvas = canvas;
}

void GuiControllerBase::AnimateOpen() {
  if (OnOpen) OnOpen();
}

void GuiControllerBase::AnimateClose() {
  if (OnClose) OnClose();
}

void GuiControllerBase::Hide(bool hidden) {
  _isHidden = hidden;
  if (ui::Canvas* canvas = _canvas.Get()) {
    canvas->SetEnabled(!hidden);
  } else if (engine::RectTransform* rect = ThisRectTransform()) {
    // Showing puts the controller at anchored position (0, 0), not back where it stood before it
    // was hidden.
    rect->SetAnchoredPosition({hidden ? kHiddenOffset : 0.0f, 0.0f});
  }
  OnHide(hidden);
  HiddenStateChanged(hidden);
}

}  // namespace Tidewell::Gui
