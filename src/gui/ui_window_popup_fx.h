// gui/ui_window_popup_fx.h: the window popup of older screens: the same pop as
// GuiPopupTweener (gui/gui_popup_tweener.h) under its own names.
#pragma once

#include "gui/gui_popup_tweener.h"

namespace Quenby::Common::Modules::UI {

class UIWindowPopupFx : public Tidewell::Gui::GuiPopupTweener {
 public:
  void StartFx() { StartOpenTween(); }
  void CancelFx() { CancelTween(); }
};

}  // namespace Quenby::Common::Modules::UI
