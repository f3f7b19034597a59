// ui/rebuild_registry.h: the rebuild registry of the layout pass. Elements (scroll
// views, custom widgets) register for a layout rebuild and get Rebuild calls at each stage of
// the next layout pass: pre-layout, layout (after the layout groups), post-layout, then pre-
// render once the rect positions are written. An element stays registered until it
// unregisters (normally on deactivation). The UI system runs the stages; layout_rebuild.h
// marks rect transforms for a rebuild.
#pragma once

#include <vector>

namespace ui {

enum class RebuildStage { Prelayout, Layout, PostLayout, PreRender, LatePreRender };

class Rebuildable {
 public:
  virtual ~Rebuildable() = default;
  virtual void Rebuild(RebuildStage stage) = 0;
  virtual void LayoutComplete() {}
  virtual void GraphicUpdateComplete() {}
};

class RebuildRegistry {
 public:
  static void RegisterCanvasElementForLayoutRebuild(Rebuildable& element);
  static void UnRegisterCanvasElementForRebuild(Rebuildable& element);
  static bool IsRegistered(const Rebuildable& element);
  // True while the layout pass runs its stages.
  static bool IsRebuildingLayout() { return rebuilding_; }

  // For the UI system: one stage for every registered element, in registration order.
  static void RunStage(RebuildStage stage);
  static void Complete();  // LayoutComplete and GraphicUpdateComplete of every element
  static void SetRebuilding(bool value) { rebuilding_ = value; }

  // ---- test support: switches for tests only, never for game code
  static void Reset();  // drops every element

 private:
  static inline std::vector<Rebuildable*> elements_;
  static inline bool rebuilding_ = false;
};

}  // namespace ui
