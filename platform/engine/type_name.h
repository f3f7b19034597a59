// engine/type_name.h: readable, namespace-qualified C++ names of types, for messages that
// print a type ("Quenby::Common::CGame"). The one place the tree demangles names.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);  // "ns::Outer::Inner"

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

// The dynamic type of an object ("the runtime class").
template <class T>
std::string TypeNameOf(const T& object) {
  return TypeName(typeid(object));
}

// The part after the last "::": "LobbyScreen" for "Tidewell::Playkit::Gui::LobbyScreen".
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
