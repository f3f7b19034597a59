/*
 * Puts a screen up through whichever GUI manager CGUI holds at the moment of the call.
 */
#include "game/managers/game_screens.h"

#include "frame/tidewell_log.h"
#include "gui/i_gui_manager.h"

namespace Tidewell::Playkit::Managers {

Gui::GuiControllerBase* ShowScreen(const Gui::CGUI& gui, const Gui::GuiType& screen,
                                   Gui::DisplayMode mode,
                                   std::function<void(Gui::GuiControllerBase&)> init) {
  Gui::IGuiManager* manager = gui.GuiManager.Value();
  if (!manager) {
    Utils::TidewellLog::LogFormat("[GameScreens] no GUI manager to show {0}", screen.name);
    return nullptr;
  }
  // An empty `init` is swapped for a no-op, so the GUI manager receives a function it can call.
  return manager->ShowGui(
      screen, mode, init ? init : [](Gui::GuiControllerBase&) {});
}

}  // namespace Tidewell::Playkit::Managers
