// gui/gui_types.h: makes the GUI framework's component types, records and enums known to the
// asset registry, under the names GUI templates write ("Image", "Text", "SpecialButton",
// "ScreenMessage" ...). The GUI set-up calls RegisterGuiTypes once; calling it again is
// harmless. Screens register their controller types with RegisterController, under the
// controller's short type name, which is also the name of its template in "GuiPool".
#pragma once

#include "assets/registry.h"
#include "engine/type_name.h"

namespace Tidewell::Gui {

void RegisterGuiTypes(assets::Registry& registry);

// Registers a controller type (a GuiController subclass) under its short type name; its
// template fields are the controller's (GuiController::Describe) unless it has its own
// Describe.
template <class T>
void RegisterController(assets::Registry& registry) {
  registry.RegisterComponent<T>(engine::ShortTypeName(typeid(T)));
}

}  // namespace Tidewell::Gui
