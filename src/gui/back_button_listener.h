// gui/back_button_listener.h: raises OnBackButton when the back button (escape in a window,
// the phone's back key) went down this frame, unless processing is switched off. The GUI
// manager finds or makes one under its root and routes the press down its display stack.
#pragma once

#include "engine/behaviour.h"
#include "frame/multicast_delegate.h"

namespace Tidewell::Gui {

class BackButtonListener : public engine::Behaviour {
 public:
  Tidewell::Common::MulticastDelegate<void()> OnBackButton;
  bool DisableProcessing = false;

 protected:
  void OnFrame() override;
};

}  // namespace Tidewell::Gui
