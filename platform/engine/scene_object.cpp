/*
 * Maintains the tree of scene objects: parent and child links, the root list of a scene, active
 * state, layer and the components each object owns. A parent's child list or the scene's root list
 * holds an object, and ParentList() picks which, so reordering and reparenting share the same
 * code. Changes to activity or parent end in the engine's UpdateActivation(), while layer and
 * parent changes also tell Transform that placement changed.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "logging/log.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : Object(std::move(name)), engine_(&engine) {}

SceneObject::~SceneObject() = default;

Scene* SceneObject::GetScene() const {
  // Only a root stores its scene; SetParent() nulls the field on children, so the walk up is
  // needed.
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

Transform& SceneObject::GetTransform() const {
  // The cast relies on slot 0 holding the transform, which is why UseRectTransform() replaces it
  // in place.
  return static_cast<Transform&>(*components_[0]);
}

bool SceneObject::ActiveInHierarchy() const {
  // One inactive or dying ancestor is enough to make the whole subtree inactive.
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_self_ || o->being_freed_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  engine_->UpdateActivation(*this);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logging::LogError("SceneObject: layer " + std::to_string(layer) + " is out of 0..31");
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  Transform::NotePlacementChanged();  // what physics caches depends on the layer too
}

std::vector<SceneObject*>& SceneObject::ParentList() const {
  if (parent_) return parent_->children_;
  return GetScene()->roots_;
}

std::size_t SceneObject::IndexIn(const std::vector<SceneObject*>& list, const SceneObject& object) {
  // The stored index is only a hint, since erasing and inserting do not renumber siblings. After A
  // leaves [A, B, C], B still says 1 but finds C there, so the whole list is renumbered and B gets
  // 0. An object that is not in the list yields list.size().
  const std::size_t hint = object.sibling_index_;
  if (hint < list.size() && list[hint] == &object) return hint;
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->sibling_index_ = i;
  return object.sibling_index_ < list.size() && list[object.sibling_index_] == &object
             ? object.sibling_index_
             : list.size();
}

int SceneObject::SiblingIndex() const {
  auto& list = ParentList();
  const std::size_t index = IndexIn(list, *this);
  return index == list.size() ? 0 : static_cast<int>(index);
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = ParentList();
  const std::size_t at = IndexIn(list, *this);
  if (at == list.size()) return;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  // Clamped after the removal: in a list of four, index 9 becomes 3, which appends behind the
  // remaining three.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so "a//b" equals "a/b" and an empty path returns this object.
    // The first child with a matching name is taken, with no return to later namesakes if the rest
    // of the path fails.
    if (name.empty()) continue;
    const SceneObject* next = nullptr;
    for (auto* child : current->children_) {
      if (child->Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world) {
  if (parent == parent_) return;
  // IsChildOf() counts the object itself, so this also rejects making an object its own parent.
  if (parent && parent->IsChildOf(*this)) {
    logging::LogError("SceneObject: cannot make \"" + Name() +
                      "\" a child of its own descendant \"" + parent->Name() + "\"");
    return;
  }
  Transform& t = GetTransform();
  // World placement and scene are read before relinking, because the parent chain they depend on
  // is about to change. With a null parent, the object becomes a root of the scene it was already
  // in.
  const math::Vector3 position = t.Position();
  const math::Quaternion rotation = t.Rotation();
  const math::Vector3 scale = t.LossyScale();
  Scene* scene = GetScene();

  auto& old_list = ParentList();
  if (const std::size_t at = IndexIn(old_list, *this); at < old_list.size())
    old_list.erase(old_list.begin() + static_cast<std::ptrdiff_t>(at));
  parent_ = parent;
  auto& new_list = parent ? parent->children_ : scene->roots_;
  scene_ = parent ? nullptr : scene;
  sibling_index_ = new_list.size();
  new_list.push_back(this);
  Transform::NotePlacementChanged();

  if (keep_world) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    const math::Vector3 parent_scale =
        parent ? parent->GetTransform().LossyScale() : math::Vector3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3; a parent scale of 0
    // keeps the world value instead of dividing by zero.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    t.SetLocalScale({divide(scale.x, parent_scale.x), divide(scale.y, parent_scale.y),
                     divide(scale.z, parent_scale.z)});
  }
  engine_->UpdateActivation(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  // The owner is set before the engine is told about the behaviour.
  component->owner_ = this;
  components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(components_.back().get())) {
    engine_->UpdateBehaviour(*b, ActiveInHierarchy(), b->Enabled());
  }
}

void SceneObject::UseRectTransform(bool rect) {
  Transform& old = GetTransform();
  if (old.IsRect() == rect) return;
  std::unique_ptr<Transform> replacement;
  if (rect) {
    replacement = std::unique_ptr<Transform>(new RectTransform());
  } else {
    replacement = std::unique_ptr<Transform>(new Transform());
  }
  // Copied first, because the assignment to slot 0 frees the old transform and leaves this
  // reference dangling.
  replacement->CopyLocalFrom(old);
  replacement->owner_ = this;
  components_[0] = std::move(replacement);
}

}  // namespace engine
