// frame/contract_extension.h: the short forms managers use to obtain their contract from
// their own component or scene object: contract_ = Extensions::Get<CGame>(this).
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "frame/contract.h"

namespace Quenby::Common::Extensions {

// Contract<T>::Get of the component's scene object.
template <class T>
std::shared_ptr<T> Get(const engine::Component* component, const std::string& identifier = "") {
  return Contract<T>::Get(component, identifier);
}
// Contract<T>::Get of the scene object.
template <class T>
std::shared_ptr<T> Get(const engine::SceneObject* scene_object,
                       const std::string& identifier = "") {
  return Contract<T>::Get(scene_object, identifier);
}
// Contract<T>::TryGet of the component's scene object.
template <class T>
std::shared_ptr<T> TryGet(const engine::Component* component, const std::string& identifier = "") {
  return Contract<T>::TryGet(component, identifier);
}
// Contract<T>::TryGet of the scene object.
template <class T>
std::shared_ptr<T> TryGet(const engine::SceneObject* scene_object,
                          const std::string& identifier = "") {
  return Contract<T>::TryGet(scene_object, identifier);
}

}  // namespace Quenby::Common::Extensions
