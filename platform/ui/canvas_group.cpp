/*
 * Combines the enabled canvas groups on an object and its ancestors through one shared upward
 * walk. Alphas multiply, so 0.5 inside 0.5 gives 0.25, while one refusing group settles the
 * raycast and interaction queries. With no groups the answers are 1 and true.
 */
#include "ui/canvas_group.h"

#include "engine/scene_object.h"

namespace ui {

namespace {
// Walks the enabled groups from the object up; f returns false to stop.
template <class F>
void ForEachGroup(const engine::SceneObject& object, F&& f) {
  for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!f(*g)) return;
      // Only noted here, so the object's remaining groups still count before the walk stops.
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::CombinedAlpha(const engine::SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsRaycasts(const engine::SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](CanvasGroup& g) {
    allowed = g.BlocksRaycasts();
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsInteraction(const engine::SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](CanvasGroup& g) {
    allowed = g.Interactable();
    return allowed;
  });
  return allowed;
}

}  // namespace ui
