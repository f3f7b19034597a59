// ui/layout_rebuild.h: rebuilding layouts on demand. Now runs the
// layout groups under a rect transform now (parents before children) and writes the rect
// positions, so code can read the resulting rectangles in the same frame.
// Mark asks for the same at the next layout pass (every active group is
// rebuilt there anyway; marking also covers groups outside canvases).
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/transform.h"

namespace ui {

class LayoutRebuild {
 public:
  static void Now(engine::RectTransform& root);
  static void Mark(engine::RectTransform& root);
  // For the UI system: rebuilds the marked roots and forgets them.
  static void RebuildMarked();
  static bool IsMarked(const engine::RectTransform& root);

 private:
  static inline std::vector<engine::Ref<engine::RectTransform>> marked_;
};

}  // namespace ui
