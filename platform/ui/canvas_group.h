// ui/canvas_group.h: a canvas group: alpha, pointer blocking and interactability for a
// whole subtree. Nested groups combine: alphas multiply, and any group that blocks nothing or
// is not interactable makes its subtree so, up to a group that ignores its parents.
// Graphics (drawing alpha), the raycaster and widgets ask the helpers below.
#pragma once

#include "engine/behaviour.h"

namespace engine {
class SceneObject;
}

namespace ui {

class CanvasGroup : public engine::Behaviour {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
  // False lets pointer input through to what lies beneath the subtree.
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool value) { blocks_raycasts_ = value; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool IgnoreParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool value) { ignore_parent_groups_ = value; }

  // The combined values for an object (enabled groups on it and above it).
  static float CombinedAlpha(const engine::SceneObject& object);
  static bool AllowsRaycasts(const engine::SceneObject& object);
  static bool AllowsInteraction(const engine::SceneObject& object);

 private:
  float alpha_ = 1.0f;
  bool blocks_raycasts_ = true;
  bool interactable_ = true;
  bool ignore_parent_groups_ = false;
};

}  // namespace ui
