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
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

Transform& SceneObject::GetTransform() const {
  return static_cast<Transform&>(*components_[0]);
}

bool SceneObject::ActiveInHierarchy() const {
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
  layer_ = layer;
}

std::vector<SceneObject*>& SceneObject::ParentList() const {
  if (parent_) return parent_->children_;
  return GetScene()->roots_;
}

int SceneObject::SiblingIndex() const {
  auto& list = ParentList();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = ParentList();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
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
  if (parent && parent->IsChildOf(*this)) {
    logging::LogError("SceneObject: cannot make \"" + Name() +
                      "\" a child of its own descendant \"" + parent->Name() + "\"");
    return;
  }
  Transform& t = GetTransform();
  const math::Vector3 position = t.Position();
  const math::Quaternion rotation = t.Rotation();
  const math::Vector3 scale = t.LossyScale();
  Scene* scene = GetScene();

  auto& old_list = ParentList();
  old_list.erase(std::find(old_list.begin(), old_list.end(), this));
  parent_ = parent;
  if (parent) {
    scene_ = nullptr;
    parent->children_.push_back(this);
  } else {
    scene_ = scene;
    scene->roots_.push_back(this);
  }

  if (keep_world) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    const math::Vector3 parent_scale =
        parent ? parent->GetTransform().LossyScale() : math::Vector3{1, 1, 1};
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    t.SetLocalScale({divide(scale.x, parent_scale.x), divide(scale.y, parent_scale.y),
                     divide(scale.z, parent_scale.z)});
  }
  engine_->UpdateActivation(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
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
  replacement->CopyLocalFrom(old);
  replacement->owner_ = this;
  components_[0] = std::move(replacement);
}

}  // namespace engine
