// common/scene_object_extensions.h: operations on scene objects and their transforms that
// the GUI and gameplay code share: instantiating a template under a parent, walking and
// removing children, hierarchy names, component lookups over a whole hierarchy, and
// creating empty children.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "pool/object_pool.h"

namespace SceneObjectExtensions {

// Instantiates `template_` at the root, activates it, puts it under `parent` with
// InitializeParent and, with save_offsets, gives its rect transform back the offsets the
// template made it with. A template without a factory is an ArgumentNullError.
engine::SceneObject& InstantiateInParent(const pool::PoolTemplate& template_,
                                         engine::Transform* parent, bool save_offsets);
// The same with the parent's transform (null: no parent).
engine::SceneObject& InstantiateInParent(const pool::PoolTemplate& template_,
                                         engine::SceneObject* parent, bool save_offsets);
// The same, giving the new object's component T (null when it has none).
template <class T>
T* InstantiateInParent(const pool::PoolTemplate& template_, engine::Transform* parent,
                       bool save_offsets) {
  return InstantiateInParent(template_, parent, save_offsets).GetComponent<T>();
}
template <class T>
T* InstantiateInParent(const pool::PoolTemplate& template_, engine::SceneObject* parent,
                       bool save_offsets) {
  return InstantiateInParent(template_, parent, save_offsets).GetComponent<T>();
}

// Moves `transform` under `parent` keeping its world placement, then resets its local
// rotation, position and scale (identity, zero, one).
void InitializeParent(engine::Transform& transform, engine::Transform* parent);

// The names from the root down to the object, joined by `separator` ("Level/Player/Gun").
// A null transform logs the error "Target transrom is null" and gives nothing.
std::optional<std::string> GetFullHierarchyName(const engine::Transform* obj_transform,
                                                std::string_view separator);

// Calls action(child) for each direct child accepted by `predicate`, last child first. The
// children are those of the moment the walk begins: the action may remove its child or any
// other (one no longer a child when its turn comes is skipped), and none is visited twice.
// A null transform visits nothing; an empty predicate accepts every child.
void GetChildren(const engine::Transform* transform,
                 const std::function<bool(engine::SceneObject&)>& predicate,
                 const std::function<void(engine::SceneObject&)>& action);

namespace detail {
// The direct children as handles, last first: the walk survives any change the actions make.
std::vector<engine::Ref<engine::SceneObject>> ChildrenLastToFirst(const engine::SceneObject& owner);
// Whether a child taken into the walk is still alive and still under `owner`.
bool IsStillChild(const engine::Ref<engine::SceneObject>& child, const engine::SceneObject& owner);
}  // namespace detail

// The same over the children's components T, skipping children without one.
template <class T>
void GetChildren(const engine::Transform* transform, const std::function<bool(T&)>& predicate,
                 const std::function<void(T&)>& action) {
  if (transform == nullptr) return;
  const engine::SceneObject& owner = transform->Owner();
  for (const auto& child : detail::ChildrenLastToFirst(owner)) {
    if (!detail::IsStillChild(child, owner)) continue;
    T* component = child->GetComponent<T>();
    if (component == nullptr || (predicate && !predicate(*component))) continue;
    if (action) action(*component);
  }
}

// Detaches (to no parent) and destroys every child accepted by `predicate`; the children
// are freed at the end of the frame.
void RemoveAllChildren(const engine::Transform* transform,
                       const std::function<bool(engine::SceneObject&)>& predicate);
// The same for every child.
void RemoveAllChildren(const engine::Transform* transform);

// The object's transform if it is a rect transform, else null.
engine::RectTransform* RectTransform(engine::SceneObject& scene_object);

// A new empty object named `name` under `parent` (world placement kept, then local position
// zero and local scale one). A null parent is an ArgumentNullError.
engine::SceneObject& CreateEmptyChild(engine::SceneObject* parent, std::string name);

// Every component T of the object and its descendants, inactive ones included: the object's
// own first, then each child's hierarchy in child order. Empty for a null object.
template <class T>
std::vector<T*> GetComponentsInChildHierarchy(const engine::SceneObject* scene_object) {
  std::vector<T*> found;
  if (scene_object == nullptr) return found;
  std::vector<const engine::SceneObject*> stack{scene_object};
  while (!stack.empty()) {
    const engine::SceneObject* o = stack.back();
    stack.pop_back();
    for (T* t : o->GetComponents<T>()) found.push_back(t);
    const auto& children = o->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return found;
}

// The object's component T, added first when it has none.
template <class T>
T& EnsureComponent(engine::SceneObject& scene_object) {
  if (T* existing = scene_object.GetComponent<T>()) return *existing;
  return scene_object.AddComponent<T>();
}

// The first component T on the object or a descendant: active objects only unless
// include_inactive. Null for a null object.
template <class T>
T* GetComponentInChildren(const engine::SceneObject* scene_object, bool include_inactive) {
  if (scene_object == nullptr) return nullptr;
  return scene_object->GetComponentInChildren<T>(include_inactive);
}

// Gives `source` back unchanged: shaders need no local fix on this platform.
template <class T>
T FixLocalShaders(T source) {
  return source;
}

// Whether the object is active in the hierarchy.
bool GetActive(const engine::SceneObject& scene_object);

}  // namespace SceneObjectExtensions
