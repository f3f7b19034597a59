/*
 * Keeps a list of plain pointers to rebuildable elements and calls them stage by stage. The list
 * doesn't own them, so an element must unregister before it is destroyed. Unregistering only
 * blanks a slot, which keeps the indices of a running walk valid; the next RunStage or Complete
 * drops the blanks.
 */
#include "ui/rebuild_registry.h"

#include <algorithm>

namespace ui {

void RebuildRegistry::RegisterCanvasElementForLayoutRebuild(Rebuildable& element) {
  if (!IsRegistered(element)) elements_.push_back(&element);
}

void RebuildRegistry::UnRegisterCanvasElementForRebuild(Rebuildable& element) {
  auto it = std::find(elements_.begin(), elements_.end(), &element);
  if (it != elements_.end()) *it = nullptr;  // compacted after the running stage
}

bool RebuildRegistry::IsRegistered(const Rebuildable& element) {
  return std::find(elements_.begin(), elements_.end(), &element) != elements_.end();
}

void RebuildRegistry::RunStage(RebuildStage stage) {
  // Elements may (un)register from Rebuild: walk by index over the list as it began.
  const std::size_t count = elements_.size();
  // Elements added during the walk lie past count and wait for the next stage. The second bound
  // covers a list that shrinks meanwhile, as Reset makes it.
  for (std::size_t i = 0; i < count && i < elements_.size(); ++i)
    if (Rebuildable* e = elements_[i]) e->Rebuild(stage);
  elements_.erase(std::remove(elements_.begin(), elements_.end(), nullptr), elements_.end());
}

void RebuildRegistry::Complete() {
  const std::size_t count = elements_.size();
  for (std::size_t i = 0; i < count && i < elements_.size(); ++i)
    if (Rebuildable* e = elements_[i]) {
      e->LayoutComplete();
      e->GraphicUpdateComplete();
    }
  elements_.erase(std::remove(elements_.begin(), elements_.end(), nullptr), elements_.end());
}

void RebuildRegistry::Reset() {
  elements_.clear();
  rebuilding_ = false;
}

}  // namespace ui
