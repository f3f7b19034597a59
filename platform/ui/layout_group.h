// ui/layout_group.h: layout groups place the active children of their object (those without
// a layout element that ignores the layout): in a row, in a column, or in a grid of cells.
// Children are anchored to the group's upper-left corner and positioned inside the padding,
// with spacing between them, aligned by the child alignment. The UI system rebuilds every
// active group each layout pass, parents before children; LayoutRebuild does it at once.
#pragma once

#include "engine/behaviour.h"
#include "engine/transform.h"
#include "math/vector2.h"
#include "ui/text.h"

namespace ui {

struct Insets {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

class LayoutGroup : public engine::Behaviour {
 public:
  const Insets& Padding() const { return padding_; }
  void SetPadding(const Insets& padding) { padding_ = padding; }
  TextAnchor ChildAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor anchor) { alignment_ = anchor; }

  // Places the children now.
  virtual void SetLayout() = 0;
  // The size the group needs for its children along an axis (0: width, 1: height).
  virtual float PreferredSize(int axis) = 0;
  virtual float MinSize(int axis) { return PreferredSize(axis); }

 protected:
  std::vector<engine::RectTransform*> LayoutChildren() const;
  engine::RectTransform& Rect() const;
  // Puts a child at pos (from the upper-left inside corner, y down) with size along an axis.
  static void SetChildAlongAxis(engine::RectTransform& child, int axis, float pos, float size);
  // Where a block of size occupies inside the available space along an axis, by alignment.
  float AlignedStart(int axis, float available, float size) const;

 private:
  Insets padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// A row (horizontal) or a column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  // Whether the group sets the children's sizes (to their preferred size, growing flexible
  // ones into spare room) or leaves them as they are.
  bool ChildControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool v) { control_[0] = v; }
  bool ChildControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool v) { control_[1] = v; }
  // Whether children share out the spare room (as size when controlled, else as slots).
  bool ChildForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool v) { expand_[0] = v; }
  bool ChildForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool v) { expand_[1] = v; }

  void SetLayout() override;
  float PreferredSize(int axis) override;
  float MinSize(int axis) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  float Total(int axis, bool minimum);
  void LayoutAlong(int axis, const std::vector<engine::RectTransform*>& children);
  void LayoutAcross(int axis, const std::vector<engine::RectTransform*>& children);

  bool vertical_;
  float spacing_ = 0;
  bool control_[2] = {false, false};
  bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// Cells of one size in rows, filled left to right from the top.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  const math::Vector2& CellSize() const { return cell_size_; }
  void SetCellSize(math::Vector2 size) { cell_size_ = size; }
  const math::Vector2& Spacing() const { return spacing_; }
  void SetSpacing(math::Vector2 spacing) { spacing_ = spacing; }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint c) { constraint_ = c; }
  int ConstraintCount() const { return constraint_count_; }
  void SetConstraintCount(int count) { constraint_count_ = count < 1 ? 1 : count; }

  // Columns and rows for n children in the current rectangle.
  void Arrangement(int n, int& columns, int& rows) const;

  void SetLayout() override;
  float PreferredSize(int axis) override;

 private:
  math::Vector2 cell_size_{100, 100};
  math::Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraint_count_ = 2;
};

}  // namespace ui
