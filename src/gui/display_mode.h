// gui/display_mode.h: how a GUI controller is shown, which decides what it does to what is
// already on screen (see GuiManager, gui/gui_manager.h). Callers of IGuiManager::Show pick one.
#pragma once

#include <cstdint>

namespace Tidewell::Gui {

enum class DisplayMode : std::int32_t {
  Persistent = 0,         // an overlay that stays on top of screens
  Screen = 1,             // full screen; showing one closes the open screen
  DialogAddFront = 2,     // a dialog that hides the other dialogs
  DialogCloseOthers = 3,  // a dialog that hides, then closes the other dialogs
  DialogHideScreen = 4,   // a dialog that hides the other dialogs and every open screen
  Dialog = 5,             // a dialog that leaves everything else as it is
};

// The modes 2 to 5: shown in their own canvas, over the modal blocker.
constexpr bool IsDialogMode(DisplayMode mode) {
  return mode == DisplayMode::DialogAddFront || mode == DisplayMode::DialogCloseOthers ||
         mode == DisplayMode::DialogHideScreen || mode == DisplayMode::Dialog;
}

// "Persistent", "Screen", ... as the log prints it.
const char* DisplayModeName(DisplayMode mode);

}  // namespace Tidewell::Gui
