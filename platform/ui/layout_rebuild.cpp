/*
 * Runs the layout groups of a subtree from the top down, either at once through Now or later for
 * the roots queued by Mark. Parents go first because a group places its children from its own
 * rectangle, which the group above may have just resized.
 */
#include "ui/layout_rebuild.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "ui/layout_group.h"
#include "ui/rect_layout.h"

namespace ui {

namespace {
void RebuildTree(engine::SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  for (LayoutGroup* group : object.GetComponents<LayoutGroup>())
    if (group->IsActiveAndEnabled()) group->SetLayout();
  for (engine::SceneObject* child : object.Children()) RebuildTree(*child);
}
}  // namespace

void LayoutRebuild::Now(engine::RectTransform& root) {
  RebuildTree(root.Owner());
  SyncLocalPositions(root);
  SyncSubtree(root);
}

void LayoutRebuild::Mark(engine::RectTransform& root) {
  if (!IsMarked(root)) marked_.emplace_back(&root);
}

bool LayoutRebuild::IsMarked(const engine::RectTransform& root) {
  return std::any_of(marked_.begin(), marked_.end(),
                     [&](const auto& r) { return r.Get() == &root; });
}

void LayoutRebuild::RebuildMarked() {
  // Takes the list out first, so a Mark made while a layout runs goes into a fresh list and does
  // not disturb this loop; it waits for the next call.
  auto marked = std::move(marked_);
  marked_.clear();
  for (auto& ref : marked)
    if (engine::RectTransform* rt = ref.Get()) Now(*rt);
}

}  // namespace ui
