// engine/scene_object.h: a node of the scene tree: name, active flag, layer, tag, a
// transform (first component), further components in order, parent and children.
// Created by Engine::CreateObject or by instantiating a template; freed by the engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  Engine& GetEngine() const { return *engine_; }
  Scene* GetScene() const;  // the scene of its root object
  Transform& GetTransform() const;

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);  // delivers activation or deactivation callbacks at once

  int Layer() const { return layer_; }  // 0..31
  void SetLayer(int layer);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const { return children_.at(index); }
  int SiblingIndex() const;         // O(1) until the list of siblings changes
  void SetSiblingIndex(int index);  // clamped into range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(ParentList().size()) - 1); }
  bool IsChildOf(const SceneObject& ancestor) const;  // true for itself too
  // A descendant by a '/'-separated path of names, e.g. "Body/Gun"; null when not found.
  SceneObject* FindChild(std::string_view path) const;
  // Re-parents (null: a root of the same scene). The transform keeps its local values or, with
  // keep_world, its world position, rotation and scale. Cycles are refused with an error.
  void SetParent(SceneObject* parent, bool keep_world = true);

  // Adds a component; behaviours of an active object get their callbacks at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }
  // Self first, then ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Replaces the plain transform by a rect transform (or back) keeping the local values.
  void UseRectTransform(bool rect);

 private:
  friend class Engine;
  friend class Scene;
  SceneObject(Engine& engine, std::string name);

  void Attach(std::unique_ptr<Component> component);
  std::vector<SceneObject*>& ParentList() const;
  // The position of `object` in `list` (list.size() when absent). The position is kept on the
  // object and checked; when the list has changed, one pass numbers every sibling again.
  static std::size_t IndexIn(const std::vector<SceneObject*>& list, const SceneObject& object);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !ActiveInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : children_) child->CollectInChildren(out, include_inactive);
  }

  Engine* engine_;
  Scene* scene_ = nullptr;  // set on root objects; descendants ask their root
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;  // owned by the engine, ordered by sibling index
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  bool active_self_ = true;
  bool being_freed_ = false;               // destruction under way: counts as inactive
  bool released_ = false;                  // its OnDestroy callbacks have run
  bool detaching_ = false;                 // being taken out of its list of siblings
  mutable std::size_t sibling_index_ = 0;  // a hint, checked before use (see IndexIn)
  int layer_ = 0;
  std::string tag_ = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}

}  // namespace engine
