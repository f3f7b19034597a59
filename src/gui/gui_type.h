// gui/gui_type.h: a controller type as the GUI manager's untyped core takes it: the C++ type,
// the template name (the type's short name: "LobbyScreen" for
// Tidewell::Playkit::Gui::LobbyScreen) and the test "is this controller one of these".
// The manager's typed operations (Show<T> ...) make one with GuiType::Of<T>().
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/type_name.h"

namespace Tidewell::Gui {

class GuiControllerBase;

struct GuiType {
  const std::type_info* info = &typeid(void);  // the C++ type
  std::string name;                            // the template's name in the pool "GuiPool"
  // Whether a controller is of this type or derives from it.
  bool (*is_instance)(const GuiControllerBase& controller) = nullptr;

  std::type_index Index() const { return std::type_index(*info); }
  std::string FullName() const { return engine::TypeName(*info); }  // namespace-qualified

  template <class T>
  static GuiType Of() {
    return GuiType{&typeid(T), engine::ShortTypeName(typeid(T)), [](const GuiControllerBase& c) {
                     return dynamic_cast<const T*>(&c) != nullptr;
                   }};
  }
};

}  // namespace Tidewell::Gui
