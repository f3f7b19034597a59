/*
 * Checks the arithmetic that turns anchors, pivots, scale factors and layout groups into
 * rectangles. The RectLayout tests set up rect objects and compare local rects, world corners and
 * screen conversions with values worked out by hand. The Layout tests put children under a group
 * and read back where it placed them, either after a frame, which runs the pending layout, or
 * after LayoutRebuild::Now, which does so at once. The expected world positions under a canvas
 * rest on the test screen being 200 x 200 with its centre at (100, 100).
 */
#include <cmath>

#include "render/camera.h"
#include "ui/layout_element.h"
#include "ui/layout_group.h"
#include "ui/layout_rebuild.h"
#include "ui/rebuild_registry.h"
#include "ui/rect_layout.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using math::Rect;
using math::Vector2;

class RectLayout : public UiTest {};

struct RectCase {
  const char* name;
  Vector2 anchor_min, anchor_max, pivot, position, size_delta;
  Rect rect;         // in local space
  Vector2 local_xy;  // the local position inside a 200 x 100 parent with its pivot centred
};

TEST_F(RectLayout, AnchorsPivotPositionAndSizeDeltaGiveTheRectAndPosition) {
  // Size is the anchors' span in the parent plus the size delta, and the rect starts at minus
  // pivot times size. For the stretched case that is 200 - 20 = 180 by 100 - 10 = 90, starting at
  // (-90, -45). The local position is the anchor point measured from the parent's centre plus the
  // anchored position: the top left anchor lies at (-100, 50), and adding (5, -5) gives (-95, 45).
  const RectCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 5},
       {40, 20},
       {-20, -10, 40, 20},
       {10, 5}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {-90, -45, 180, 90},
       {0, 0}},
      {"corner pivot at top left",
       {0, 1},
       {0, 1},
       {0, 1},
       {5, -5},
       {30, 30},
       {0, -30, 30, 30},
       {-95, 45}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {0, 20}, {-100, 0, 200, 20}, {0, -48}},
  };
  auto& parent = Engine().CreateRectObject("parent");
  RectOf(parent).SetSizeDelta({200, 100});
  for (const RectCase& c : cases) {
    auto& child = Engine().CreateRectObject(c.name, &parent);
    auto& rt = RectOf(child);
    rt.SetAnchorMin(c.anchor_min);
    rt.SetAnchorMax(c.anchor_max);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.size_delta);
    EXPECT_EQ(ui::GetRect(rt), c.rect) << c.name;
    const math::Vector3 p = ui::AnchoredLocalPosition(rt);
    EXPECT_EQ((Vector2{p.x, p.y}), c.local_xy) << c.name;
  }
}

TEST_F(RectLayout, OffsetsMoveOneCornerOnly) {
  auto& parent = Engine().CreateRectObject("parent");
  RectOf(parent).SetSizeDelta({200, 100});
  auto& rt = RectOf(Engine().CreateRectObject("child", &parent));
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  // The parent spans -100..100 by -50..50. The minimum offset moves the lower left corner to (-90,
  // -30), the maximum offset moves the upper right one to (70, 45), and the size follows as 160 x
  // 75.
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -5});
  EXPECT_EQ(ui::GetRect(rt).Size(), (Vector2{160, 75}));
  const auto corners = ui::GetWorldCorners(rt);
  EXPECT_EQ(corners[0], (math::Vector3{-90, -30, 0}));
  EXPECT_EQ(corners[2], (math::Vector3{70, 45, 0}));
}

TEST_F(RectLayout, WorldCornersFollowTheParentsScaleAndPosition) {
  auto& canvas = AddCanvas("canvas");
  canvas.GetComponent<ui::CanvasScaler>()->SetScaleFactor(2);
  auto& panel = AddRect(canvas.Owner(), "panel", {10, 0}, {20, 10});
  Frame();
  // Corners run clockwise from the lower left: lower left, upper left, upper right, lower right.
  // Other tests rely on 0 and 2 being opposite corners.
  const auto c = ui::GetWorldCorners(RectOf(panel));
  // Canvas centre (100, 100); the panel is 40 x 20 pixels, 20 pixels right of it.
  EXPECT_EQ(c[0], (math::Vector3{100, 90, 0}));
  EXPECT_EQ(c[1], (math::Vector3{100, 110, 0}));
  EXPECT_EQ(c[2], (math::Vector3{140, 110, 0}));
  EXPECT_EQ(c[3], (math::Vector3{140, 90, 0}));
}

TEST_F(RectLayout, ScreenPointsConvertToLocalPointsWithoutACamera) {
  auto& canvas = AddCanvas("canvas");
  canvas.GetComponent<ui::CanvasScaler>()->SetScaleFactor(2);
  auto& panel = AddRect(canvas.Owner(), "panel", {10, 0}, {20, 10});
  Frame();
  Vector2 local;
  // The panel's centre is at (120, 100) on the screen. The point is (10, 4) pixels from it, and
  // the scale factor of 2 turns that into (5, 2) local units.
  ASSERT_TRUE(ui::ScreenToLocalInRect(RectOf(panel), {130, 104}, nullptr, local));
  EXPECT_NEAR(local.x, 5, 1e-4);
  EXPECT_NEAR(local.y, 2, 1e-4);
  EXPECT_TRUE(ui::RectContainsScreenPoint(RectOf(panel), {139, 109}));
  EXPECT_FALSE(ui::RectContainsScreenPoint(RectOf(panel), {141, 100}));
  EXPECT_EQ(ui::WorldToScreenPoint(nullptr, {12, 34, 5}), (Vector2{12, 34}));
}

TEST_F(RectLayout, ScreenPointsConvertThroughACameraOntoAWorldRect) {
  auto& camera_object = Engine().CreateObject("camera");
  camera_object.GetTransform().SetPosition({0, 0, -10});
  auto& camera = camera_object.AddComponent<render::Camera>();
  auto& board = Engine().CreateRectObject("board");
  RectOf(board).SetSizeDelta({4, 2});
  const math::Vector3 world{1, 0.5f, 0};
  // A round trip: the world point is projected to the screen and cast back onto the board. The
  // board sits unrotated at the origin, so the local point must equal the world point's x and y.
  const Vector2 screen = ui::WorldToScreenPoint(&camera, world);
  Vector2 local;
  ASSERT_TRUE(ui::ScreenToLocalInRect(RectOf(board), screen, &camera, local));
  EXPECT_NEAR(local.x, 1, 1e-3);
  EXPECT_NEAR(local.y, 0.5f, 1e-3);
  EXPECT_TRUE(ui::RectContainsScreenPoint(RectOf(board), screen, &camera));
  EXPECT_FALSE(ui::RectContainsScreenPoint(RectOf(board),
                                           ui::WorldToScreenPoint(&camera, {3, 0, 0}), &camera));
}

TEST_F(RectLayout, AnchorsStretchAPanelWithItsParentWhenTheScreenSizeChanges) {
  auto& canvas = AddCanvas("canvas");
  auto& panel = AddRect(canvas.Owner(), "panel", {0, 0}, {-20, -40});
  RectOf(panel).SetAnchorMin({0, 0});
  RectOf(panel).SetAnchorMax({1, 1});
  Frame();
  // With the anchors at the parent's corners, the size delta is what gets added to the parent's
  // size: 200 - 20 by 200 - 40. On the 400 x 300 screen the same margins leave 380 x 260.
  EXPECT_EQ(ui::GetRect(RectOf(panel)).Size(), (Vector2{180, 160}));

  engine::Screen::SetSize(400, 300);
  Frame();
  EXPECT_EQ(ui::GetRect(RectOf(panel)).Size(), (Vector2{380, 260}));
  const auto c = ui::GetWorldCorners(RectOf(panel));
  EXPECT_EQ(c[0], (math::Vector3{10, 20, 0}));
  EXPECT_EQ(c[2], (math::Vector3{390, 280, 0}));
}

TEST_F(RectLayout, ScalerModesGiveTheirFactors) {
  struct Case {
    ui::ScaleMode mode;
    float match;
    int width, height;
    float factor;
  } cases[] = {
      {ui::ScaleMode::ConstantPixelSize, 0, 720, 1280, 1.5f},
      {ui::ScaleMode::ScaleWithScreenSize, 0, 540, 960, 0.5f},
      {ui::ScaleMode::ScaleWithScreenSize, 1, 1080, 960, 0.5f},
      {ui::ScaleMode::ScaleWithScreenSize, 0.5f, 2160, 960, 1.0f},
  };
  auto& object = Engine().CreateRectObject("canvas");
  auto& scaler = object.AddComponent<ui::CanvasScaler>();
  scaler.SetScaleFactor(1.5f);
  scaler.SetReferenceResolution({1080, 1920});
  for (const Case& c : cases) {
    scaler.SetUiScaleMode(c.mode);
    scaler.SetMatchWidthOrHeight(c.match);
    // The constant mode ignores the screen size. In the other mode, match 0 uses the width ratio,
    // 540 / 1080, and match 1 the height ratio, 960 / 1920. The last case has the ratios 2 and 0.5
    // and expects 1, so they are blended as powers, 2^0.5 * 0.5^0.5; a plain average would give
    // 1.25.
    EXPECT_NEAR(scaler.FactorFor(c.width, c.height), c.factor, 1e-5)
        << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST_F(RectLayout, NestedCanvasInheritsItsRootsOrderUnlessItOverridesSorting) {
  auto& root = AddCanvas("root", 3);
  auto& nested_object = AddRect(root.Owner(), "nested", {0, 0}, {10, 10});
  auto& nested = nested_object.AddComponent<ui::Canvas>();
  nested.SetSortingOrder(9);
  EXPECT_FALSE(nested.IsRootCanvas());
  EXPECT_EQ(&nested.RootCanvas(), &root);
  // The nested canvas keeps the 9 it was given but reports the root's 3. The stored value takes
  // effect once sorting is overridden.
  EXPECT_EQ(nested.SortingOrder(), 3);
  nested.SetOverrideSorting(true);
  EXPECT_EQ(nested.SortingOrder(), 9);
  EXPECT_TRUE(nested.DrawsSeparately());
}

class Layout : public UiTest {
 protected:
  // A 200 x 100 panel at the centre of a canvas.
  engine::SceneObject& Group() {
    auto& canvas = AddCanvas("canvas");
    return AddRect(canvas.Owner(), "group", {0, 0}, {200, 100});
  }
  static Rect Placed(engine::SceneObject& child) {
    // The child's rectangle in its parent's space (the parent's pivot is its centre).
    auto& rt = RectOf(child);
    // The rect is relative to the child's own pivot, so adding the pivot's position moves it into
    // the parent's space.
    const math::Vector3 p = ui::AnchoredLocalPosition(rt);
    const Rect r = ui::GetRect(rt);
    return {p.x + r.x, p.y + r.y, r.width, r.height};
  }
};

TEST_F(Layout, HorizontalGroupRowsChildrenInsidePaddingWithSpacing) {
  auto& group = Group();
  auto& h = group.AddComponent<ui::HorizontalLayoutGroup>();
  h.SetPadding({10, 10, 5, 5});
  h.SetSpacing(4);
  h.SetChildForceExpandWidth(false);
  h.SetChildForceExpandHeight(false);
  auto& a = AddRect(group, "a", {0, 0}, {30, 20});
  auto& b = AddRect(group, "b", {0, 0}, {50, 20});
  Frame();
  // Upper-left alignment: from x = -100 + 10, y = 50 - 5 downwards.
  EXPECT_EQ(Placed(a), (Rect{-90, 25, 30, 20}));
  EXPECT_EQ(Placed(b), (Rect{-56, 25, 50, 20}));
  EXPECT_EQ(h.PreferredSize(0), 10 + 30 + 4 + 50 + 10);

  h.SetChildAlignment(ui::TextAnchor::MiddleCenter);
  ui::LayoutRebuild::Now(RectOf(group));
  // The children with their spacing take 84 of the 180 units inside the padding, so the centred
  // row starts at -42. Their height of 20 is centred on 0.
  EXPECT_EQ(Placed(a), (Rect{-42, -10, 30, 20}));
}

TEST_F(Layout, ControlledChildrenGrowIntoTheRoomAndKeepTheirMinimum) {
  auto& group = Group();
  auto& v = group.AddComponent<ui::VerticalLayoutGroup>();
  v.SetChildControlHeight(true);
  v.SetChildControlWidth(true);
  v.SetChildForceExpandHeight(false);
  v.SetSpacing(10);
  auto& fixed = AddRect(group, "fixed", {0, 0}, {10, 10});
  auto& fixed_element = fixed.AddComponent<ui::LayoutElement>();
  fixed_element.SetMinHeight(30);
  auto& grow = AddRect(group, "grow", {0, 0}, {10, 10});
  grow.AddComponent<ui::LayoutElement>().SetFlexibleHeight(1);
  Frame();
  // Of the height of 100, the minimum takes 30 and the spacing 10, which leaves 60 for the
  // flexible child. Rows fill from the top: 20..50, then -50..10.
  EXPECT_EQ(Placed(fixed), (Rect{-100, 20, 200, 30}));
  EXPECT_EQ(Placed(grow), (Rect{-100, -50, 200, 60}));

  fixed_element.SetIgnoreLayout(true);
  Frame();
  // An ignored child gives up its height and its spacing, so the other one gets all 100.
  EXPECT_EQ(Placed(grow), (Rect{-100, -50, 200, 100}));
}

TEST_F(Layout, GridArrangesCellsByItsConstraint) {
  struct Case {
    ui::GridLayoutGroup::Constraint constraint;
    int count;
    int columns, rows;
  } cases[] = {
      {ui::GridLayoutGroup::Constraint::Flexible, 0, 4, 2},  // 200 wide fits 4 cells of 40 + 10
      {ui::GridLayoutGroup::Constraint::FixedColumnCount, 3, 3, 3},
      {ui::GridLayoutGroup::Constraint::FixedRowCount, 2, 4, 2},
  };
  auto& group = Group();
  auto& grid = group.AddComponent<ui::GridLayoutGroup>();
  grid.SetCellSize({40, 20});
  grid.SetSpacing({10, 5});
  std::vector<engine::SceneObject*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(&AddRect(group, "cell", {0, 0}, {1, 1}));
  for (const Case& c : cases) {
    grid.SetConstraint(c.constraint);
    if (c.count) grid.SetConstraintCount(c.count);
    Frame();
    int columns = 0, rows = 0;
    grid.Arrangement(7, columns, rows);
    // Seven cells in 4 columns need 2 rows, and in 3 columns 3 rows; a limit of 2 rows needs 4
    // columns. Flexible works out as (200 + 10) / (40 + 10), rounded down to 4, as the last column
    // needs no spacing after it.
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
    // The last cell sits in the last row at column (6 % columns).
    EXPECT_EQ(Placed(*cells[6]),
              (Rect{-100.0f + (6 % columns) * 50, 50.0f - 20 - (6 / columns) * 25, 40, 20}));
  }
  // Holds for the last case in the table, with its two rows, because the grid keeps that
  // constraint after the loop.
  EXPECT_EQ(grid.PreferredSize(1), 2 * 20 + 5);
}

class StageRecorder : public ui::Rebuildable {
 public:
  void Rebuild(ui::RebuildStage stage) override { stages.push_back(stage); }
  std::vector<ui::RebuildStage> stages;
};

TEST_F(Layout, RegisteredElementsGetEveryStageOfTheLayoutPassInOrder) {
  Group();
  StageRecorder element;
  ui::RebuildRegistry::RegisterCanvasElementForLayoutRebuild(element);
  // Registering twice must not double the calls: the list below has each stage once.
  ui::RebuildRegistry::RegisterCanvasElementForLayoutRebuild(element);
  Frame();
  using ui::RebuildStage;
  EXPECT_EQ(element.stages,
            (std::vector<RebuildStage>{RebuildStage::Prelayout, RebuildStage::Layout,
                                       RebuildStage::PostLayout, RebuildStage::PreRender,
                                       RebuildStage::LatePreRender}));
  // The element lives on the test's stack, so the registry must let go of it before the test ends.
  ui::RebuildRegistry::UnRegisterCanvasElementForRebuild(element);
  Frame();
  EXPECT_EQ(element.stages.size(), 5u);
  EXPECT_FALSE(ui::RebuildRegistry::IsRebuildingLayout());
}

TEST_F(Layout, ImmediateRebuildPlacesChildrenBeforeTheNextFrame) {
  auto& group = Group();
  auto& h = group.AddComponent<ui::HorizontalLayoutGroup>();
  h.SetChildForceExpandWidth(false);
  auto& a = AddRect(group, "a", {0, 0}, {30, 20});
  auto& b = AddRect(group, "b", {0, 0}, {30, 20});
  Frame();
  // Swapping the siblings moves nothing by itself. The rebuild then puts b at the left edge, -100,
  // and a right after it at -70. The local position is that of the pivot, half of a's width
  // further on, at -55.
  b.SetAsFirstSibling();
  ui::LayoutRebuild::Now(RectOf(group));
  EXPECT_EQ(Placed(b).x, -100);
  EXPECT_EQ(Placed(a).x, -70);
  EXPECT_EQ(RectOf(a).LocalPosition().x, -70 + 15) << "positions are written at once";
}

}  // namespace
}  // namespace uitest
