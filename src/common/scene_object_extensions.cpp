/*
 * Creates, re-parents, walks and detaches scene objects. Both instantiation overloads end in the
 * transform one, which relies on InitializeParent for the local reset. Removal is a walk through
 * GetChildren with a detaching action, so the rules on which children are visited live in that one
 * function. No state is kept here between calls; changes go straight to the scene objects and
 * their engine.
 */
#include "common/scene_object_extensions.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "frame/tidewell_log.h"
#include "math/quaternion.h"
#include "math/vector3.h"

namespace SceneObjectExtensions {

namespace detail {

std::vector<engine::Ref<engine::SceneObject>> ChildrenLastToFirst(
    const engine::SceneObject& owner) {
  // The reversed copy is separate from the owner's live child list, so a change to that list
  // during the walk cannot invalidate the iteration.
  const auto& children = owner.Children();
  return {children.rbegin(), children.rend()};
}

bool IsStillChild(const engine::Ref<engine::SceneObject>& child, const engine::SceneObject& owner) {
  // The handle is tested first because it reads null once its object is gone; only then may the
  // parent be asked for. A child moved elsewhere by an earlier action fails the second test.
  return child && child->Parent() == &owner;
}

}  // namespace detail

engine::SceneObject& InstantiateInParent(const pool::PoolTemplate& template_,
                                         engine::Transform* parent, bool save_offsets) {
  if (!template_.instantiate) throw Tidewell::Common::ArgumentNullError("template");
  engine::SceneObject& object = template_.instantiate(nullptr);
  object.SetActive(true);
  // The offsets as the template made them, before re-parenting moves them.
  auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform());
  // An object without a rect transform gets zeros here, which are never applied, since the restore
  // below also needs rect.
  const math::Vector2 offset_min = rect ? rect->OffsetMin() : math::Vector2::kZero;
  const math::Vector2 offset_max = rect ? rect->OffsetMax() : math::Vector2::kZero;
  InitializeParent(object.GetTransform(), parent);
  // This has to follow InitializeParent, whose position reset would otherwise override the
  // restored offsets.
  if (save_offsets && rect) {
    rect->SetOffsetMin(offset_min);
    rect->SetOffsetMax(offset_max);
  }
  return object;
}

engine::SceneObject& InstantiateInParent(const pool::PoolTemplate& template_,
                                         engine::SceneObject* parent, bool save_offsets) {
  return InstantiateInParent(template_, parent ? &parent->GetTransform() : nullptr, save_offsets);
}

void InitializeParent(engine::Transform& transform, engine::Transform* parent) {
  // Keeping the world placement rewrites the local values to fit the new parent, so the three
  // resets must come after this call.
  transform.SetParent(parent, true);
  transform.SetLocalRotation(math::Quaternion::Identity());
  transform.SetLocalPosition(math::Vector3::kZero);
  transform.SetLocalScale(math::Vector3::kOne);
}

std::optional<std::string> GetFullHierarchyName(const engine::Transform* obj_transform,
                                                std::string_view separator) {
  if (obj_transform == nullptr) {
    Tidewell::Utils::TidewellLog::LogError("Target transrom is null");
    return std::nullopt;
  }
  std::vector<const engine::SceneObject*> ancestors;
  // Collected from the nearest parent up to the root, hence the reverse loop below. For Gun under
  // Player under Level the list is Player, Level, and the name grows as "Level/", "Level/Player/",
  // "Level/Player/Gun".
  for (const engine::SceneObject* o = obj_transform->Owner().Parent(); o; o = o->Parent()) {
    ancestors.push_back(o);
  }
  std::string name;
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    name += (*it)->Name();
    name += separator;
  }
  name += obj_transform->Owner().Name();
  return name;
}

void GetChildren(const engine::Transform* transform,
                 const std::function<bool(engine::SceneObject&)>& predicate,
                 const std::function<void(engine::SceneObject&)>& action) {
  if (transform == nullptr) return;
  const engine::SceneObject& owner = transform->Owner();
  for (const auto& child : detail::ChildrenLastToFirst(owner)) {
    // Checked at each turn rather than once up front, because an earlier action may have removed
    // this child.
    if (!detail::IsStillChild(child, owner)) continue;
    if (predicate && !predicate(*child)) continue;
    if (action) action(*child);
  }
}

void RemoveAllChildren(const engine::Transform* transform,
                       const std::function<bool(engine::SceneObject&)>& predicate) {
  GetChildren(transform, predicate, [](engine::SceneObject& child) {
    // Detaching comes first so that the child leaves the parent's list at once, while its
    // destruction waits for the end of the frame.
    child.SetParent(nullptr);
    child.GetEngine().Destroy(child);
  });
}

void RemoveAllChildren(const engine::Transform* transform) {
  RemoveAllChildren(transform, nullptr);
}

engine::RectTransform* RectTransform(engine::SceneObject& scene_object) {
  return dynamic_cast<engine::RectTransform*>(&scene_object.GetTransform());
}

engine::SceneObject& CreateEmptyChild(engine::SceneObject* parent, std::string name) {
  if (parent == nullptr) throw Tidewell::Common::ArgumentNullError("parent");
  engine::SceneObject& child = parent->GetEngine().CreateObject(std::move(name));
  child.SetParent(parent, true);
  child.GetTransform().SetLocalPosition(math::Vector3::kZero);
  child.GetTransform().SetLocalScale(math::Vector3::kOne);
  return child;
}

bool GetActive(const engine::SceneObject& scene_object) {
  return scene_object.ActiveInHierarchy();
}

}  // namespace SceneObjectExtensions
