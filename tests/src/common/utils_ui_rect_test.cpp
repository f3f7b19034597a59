/*
 * Checks the conversion of one UI element's pivot into the anchored coordinates of another element
 * under a different parent. The test builds a small tree of rectangles, lays it out, applies the
 * converted position and lays it out again, then compares the two pivots.
 */
#include "common/utils_ui_rect.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/screen.h"
#include "math/math.h"
#include "ui/rect_layout.h"

namespace {

// The cast is to a reference, so an object without a RectTransform throws std::bad_cast here
// instead of yielding null.
engine::RectTransform& Rect(engine::SceneObject& o) {
  return dynamic_cast<engine::RectTransform&>(o.GetTransform());
}

TEST(SwitchToRectTransform, PutsThePivotOfOneElementOnThePivotOfAnotherAcrossParents) {
  engine::Screen::SetSize(720, 1280);
  engine::Engine engine;
  auto& screen = engine.CreateRectObject("screen");
  Rect(screen).SetSizeDelta({720, 1280});
  Rect(screen).SetPosition({360, 640, 0});
  auto& panel_a = engine.CreateRectObject("a", &screen);
  auto& panel_b = engine.CreateRectObject("b", &screen);
  Rect(panel_a).SetSizeDelta({300, 200});
  Rect(panel_a).SetAnchoredPosition({-150, 300});
  Rect(panel_b).SetSizeDelta({400, 400});
  Rect(panel_b).SetAnchoredPosition({100, -200});
  auto& from = engine.CreateRectObject("coin", &panel_a);
  auto& to = engine.CreateRectObject("slot", &panel_b);
  Rect(from).SetSizeDelta({50, 50});
  Rect(from).SetAnchoredPosition({20, 10});
  Rect(to).SetSizeDelta({80, 40});
  // With a corner pivot, the pivot and the middle of the slot are different points, so lining up
  // the middle would fail the check.
  Rect(to).SetPivot({0, 1});
  ui::SyncSubtree(Rect(screen));

  Rect(to).SetAnchoredPosition(
      Quenby::Common::Misc::Utils::UI::SwitchToRectTransform(Rect(from), Rect(to)));
  // The second pass carries the new anchored position into Position() before it is compared.
  ui::SyncSubtree(Rect(screen));
  EXPECT_TRUE(math::ApproxEqual(Rect(to).Position(), Rect(from).Position(), 1e-3f))
      << "pivots meet: (" << Rect(to).Position().x << ", " << Rect(to).Position().y << ") vs ("
      << Rect(from).Position().x << ", " << Rect(from).Position().y << ")";
}

}  // namespace
