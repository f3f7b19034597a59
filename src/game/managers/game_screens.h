// game/managers/game_screens.h: the screens the game flow and the rate-us prompt show, named
// by their controller types' short names (which are also their templates' names in "GuiPool"):
// LobbyScreen, GameScreen, WinScreen, FailScreen, RateUsScreen. The managers show them by name
// through the GUI manager of CGUI, so they need no screen class; the game's screens register
// their controller types (Gui::RegisterController<LobbyScreen>) and their templates, and these
// calls reach them. Without a GUI manager (CGUI::GuiManager null) nothing is shown.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/type_name.h"
#include "gui/c_gui.h"
#include "gui/display_mode.h"
#include "gui/gui_controller_base.h"
#include "gui/gui_type.h"

namespace Tidewell::Playkit::Managers {

// A screen's name as a template argument.
template <std::size_t N>
struct ScreenName {
  char value[N];
  constexpr ScreenName(const char (&text)[N]) {  // NOLINT: names are written as literals
    for (std::size_t i = 0; i < N; ++i) value[i] = text[i];
  }
};

// The GUI type of the controller class whose short name is kName.
template <ScreenName kName>
Gui::GuiType ScreenType() {
  return Gui::GuiType{
      &typeid(Gui::GuiControllerBase), kName.value, [](const Gui::GuiControllerBase& controller) {
        return engine::ShortTypeName(typeid(controller)) == std::string_view(kName.value);
      }};
}

struct GameScreens {
  static Gui::GuiType Lobby() { return ScreenType<"LobbyScreen">(); }
  static Gui::GuiType Game() { return ScreenType<"GameScreen">(); }
  static Gui::GuiType Win() { return ScreenType<"WinScreen">(); }
  static Gui::GuiType Fail() { return ScreenType<"FailScreen">(); }
  static Gui::GuiType RateUs() { return ScreenType<"RateUsScreen">(); }
};

// Shows the screen through the GUI manager of `gui`, then runs `init` with it (when shown).
// Returns the controller, or null when there is no GUI manager or no template of the screen.
Gui::GuiControllerBase* ShowScreen(const Gui::CGUI& gui, const Gui::GuiType& screen,
                                   Gui::DisplayMode mode,
                                   std::function<void(Gui::GuiControllerBase&)> init = nullptr);

}  // namespace Tidewell::Playkit::Managers
