/*
 * Measures and places the children of row, column and grid groups. SetLayout gathers the children
 * that take part, works out sizes and offsets from the group's current rectangle, and writes them
 * one axis at a time through SetChildAlongAxis. PreferredSize and MinSize move no child, so a
 * parent group can ask for them before it places anything. Offsets run from the upper-left corner
 * with y down until SetChildAlongAxis converts them.
 */
#include "ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "ui/layout_element.h"
#include "ui/rect_layout.h"

namespace ui {

namespace {
float RectSize(engine::RectTransform& rt, int axis) {
  const math::Rect r = GetRect(rt);
  return axis == 0 ? r.width : r.height;
}
float Pick(const math::Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
void Put(math::Vector2& v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

// ---------------------------------------------------------------- LayoutGroup

engine::RectTransform& LayoutGroup::Rect() const {
  Owner().UseRectTransform(true);
  return static_cast<engine::RectTransform&>(Owner().GetTransform());
}

std::vector<engine::RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<engine::RectTransform*> out;
  for (engine::SceneObject* child : Owner().Children()) {
    if (!child->ActiveSelf()) continue;
    engine::RectTransform* rt = AsRect(child->GetTransform());
    if (!rt) continue;
    if (auto* e = child->GetComponent<LayoutElement>(); e && e->Enabled() && e->IgnoreLayout())
      continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetChildAlongAxis(engine::RectTransform& child, int axis, float pos, float size) {
  math::Vector2 anchor_min = child.AnchorMin(), anchor_max = child.AnchorMax();
  // Both anchors go to the same point, the left edge on x and the top on y, so the size delta
  // written below is the child's size itself.
  Put(anchor_min, axis, axis == 0 ? 0.0f : 1.0f);
  Put(anchor_max, axis, axis == 0 ? 0.0f : 1.0f);
  child.SetAnchorMin(anchor_min);
  child.SetAnchorMax(anchor_max);
  math::Vector2 size_delta = child.SizeDelta();
  Put(size_delta, axis, size);
  child.SetSizeDelta(size_delta);
  math::Vector2 position = child.AnchoredPosition();
  const float pivot = Pick(child.Pivot(), axis);
  // The anchored position locates the pivot, not the edge, and its y grows upwards. With pos 10,
  // size 100 and pivot 0.5 the result is 60 on x and -60 on y.
  Put(position, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
  child.SetAnchoredPosition(position);
}

float LayoutGroup::AlignedStart(int axis, float available, float size) const {
  const int index = static_cast<int>(alignment_);
  // Reads the alignment's number as a cell of a 3 by 3 grid, row by row from the upper left, so
  // this depends on the order of TextAnchor's values. Index 5 gives 1 on x and 0.5 on y: right
  // edge, middle height.
  const float fraction = axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
  const float start = axis == 0 ? padding_.left : padding_.top;
  // A block larger than the room makes the difference negative, so a centred one overhangs both
  // sides equally.
  return start + (available - size) * fraction;
}

// ---------------------------------------------------------------- rows and columns

float LinearLayoutGroup::Total(int axis, bool minimum) {
  const auto children = LayoutChildren();
  const int along = vertical_ ? 1 : 0;
  const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  float total = 0;
  for (auto* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    const float v = minimum ? s.min : s.preferred;
    // Sizes add up in the group's own direction; across it the largest child decides.
    total = axis == along ? total + v : std::max(total, v);
  }
  if (axis == along && children.size() > 1) total += spacing_ * (children.size() - 1);
  return total + padding;
}

float LinearLayoutGroup::PreferredSize(int axis) {
  return Total(axis, false);
}

float LinearLayoutGroup::MinSize(int axis) {
  return Total(axis, true);
}

void LinearLayoutGroup::SetLayout() {
  const auto children = LayoutChildren();
  // LayoutAlong counts children.size() - 1 gaps, an unsigned value that would wrap round for an
  // empty list.
  if (children.empty()) return;
  const int along = vertical_ ? 1 : 0;
  LayoutAlong(along, children);
  LayoutAcross(1 - along, children);
}

void LinearLayoutGroup::LayoutAlong(int axis, const std::vector<engine::RectTransform*>& children) {
  const bool control = control_[axis], expand = expand_[axis];
  const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  const float available = RectSize(Rect(), axis) - padding;
  std::vector<float> sizes, flex;
  float total = spacing_ * (children.size() - 1), flex_total = 0;
  for (auto* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    sizes.push_back(control ? s.preferred : RectSize(*child, axis));
    // Forced expansion gives each child a weight of at least 1, so children without a flexible
    // size share equally.
    flex.push_back(expand ? std::max(s.flexible, 1.0f) : s.flexible);
    total += sizes.back();
    flex_total += flex.back();
  }
  const float extra = available - total;
  // A slot is the room a child is given, its size the room it fills. Two children of 50 in 200
  // without spacing leave 100 spare, so expanded slots become 100 each. Controlled children grow
  // to 100 as well; the others stay at 50 and are aligned inside their slot. When the children
  // overflow, extra is negative and none of them shrinks.
  std::vector<float> slots = sizes;
  if (extra > 0 && flex_total > 0 && (control || expand)) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      const float share = extra * flex[i] / flex_total;
      slots[i] += share;
      if (control) sizes[i] += share;
    }
  }
  // Once the spare room is shared out, the slots fill the available length and the alignment
  // offset comes to 0. It counts only when nothing was shared.
  float slot_total = spacing_ * (children.size() - 1);
  for (float s : slots) slot_total += s;
  float pos = AlignedStart(axis, available, slot_total);
  const int index = static_cast<int>(ChildAlignment());
  const float fraction = axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
  for (std::size_t i = 0; i < children.size(); ++i) {
    SetChildAlongAxis(*children[i], axis, pos + (slots[i] - sizes[i]) * fraction, sizes[i]);
    pos += slots[i] + spacing_;
  }
}

void LinearLayoutGroup::LayoutAcross(int axis,
                                     const std::vector<engine::RectTransform*>& children) {
  const bool control = control_[axis], expand = expand_[axis];
  const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  const float available = RectSize(Rect(), axis) - padding;
  for (auto* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    float size = RectSize(*child, axis);
    // A controlled child that expands or is flexible fills the cross axis, but keeps its minimum
    // even if that overflows the group. An uncontrolled child keeps its current size whatever
    // expand says.
    if (control) size = (expand || s.flexible > 0) ? std::max(available, s.min) : s.preferred;
    SetChildAlongAxis(*child, axis, AlignedStart(axis, available, size), size);
  }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::Arrangement(int n, int& columns, int& rows) const {
  columns = rows = 1;
  // Leaves one cell for an empty group, which PreferredSize then measures, and keeps the upper
  // bound of the clamp below from dropping under 1.
  if (n <= 0) return;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = std::min(constraint_count_, n);
    // Rounds up so that a partly filled row counts: 7 children in 3 columns need 3 rows.
    rows = (n + columns - 1) / columns;
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = std::min(constraint_count_, n);
    columns = (n + rows - 1) / rows;
  } else {
    const float width = GetRect(Rect()).width - Padding().Horizontal();
    const float step = cell_size_.x + spacing_.x;
    // A row has one gap fewer than it has cells, hence the spacing added to the width. Cells of
    // 100 with spacing 10 in a width of 320 give 330 / 110 = 3 columns. The 0.001 keeps rounding
    // error from losing a column that just fits.
    int fit = step > 0 ? static_cast<int>(std::floor((width + spacing_.x + 0.001f) / step)) : n;
    columns = std::clamp(fit, 1, n);
    rows = (n + columns - 1) / columns;
  }
}

void GridLayoutGroup::SetLayout() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const int n = static_cast<int>(children.size());
  int columns = 1, rows = 1;
  Arrangement(n, columns, rows);
  const math::Rect rect = GetRect(Rect());
  // The grid is aligned as one block, so a short last row starts at the block's left edge and is
  // not centred by itself.
  const float block_w = columns * cell_size_.x + (columns - 1) * spacing_.x;
  const float block_h = rows * cell_size_.y + (rows - 1) * spacing_.y;
  const float x0 = AlignedStart(0, rect.width - Padding().Horizontal(), block_w);
  const float y0 = AlignedStart(1, rect.height - Padding().Vertical(), block_h);
  for (int i = 0; i < n; ++i) {
    const int column = i % columns, row = i / columns;
    SetChildAlongAxis(*children[i], 0, x0 + column * (cell_size_.x + spacing_.x), cell_size_.x);
    SetChildAlongAxis(*children[i], 1, y0 + row * (cell_size_.y + spacing_.y), cell_size_.y);
  }
}

float GridLayoutGroup::PreferredSize(int axis) {
  const int n = static_cast<int>(LayoutChildren().size());
  int columns = 1, rows = 1;
  // Under the Flexible constraint the columns come from the current width, so the preferred size
  // changes with the rectangle the group has now.
  Arrangement(n, columns, rows);
  if (axis == 0)
    return Padding().Horizontal() + columns * cell_size_.x + (columns - 1) * spacing_.x;
  return Padding().Vertical() + rows * cell_size_.y + (rows - 1) * spacing_.y;
}

}  // namespace ui
