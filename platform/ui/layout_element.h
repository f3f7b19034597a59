// ui/layout_element.h: what a child tells the layout group that places it: minimum,
// preferred and flexible sizes, or that it takes no part in the layout. A value below 0 is
// unset. Without one, a child's preferred size is its current size.
#pragma once

#include "engine/behaviour.h"

namespace engine {
class RectTransform;
}

namespace ui {

class LayoutElement : public engine::Behaviour {
 public:
  bool IgnoreLayout() const { return ignore_layout_; }
  void SetIgnoreLayout(bool value) { ignore_layout_ = value; }
  float MinWidth() const { return min_width_; }
  void SetMinWidth(float v) { min_width_ = v; }
  float MinHeight() const { return min_height_; }
  void SetMinHeight(float v) { min_height_ = v; }
  float PreferredWidth() const { return preferred_width_; }
  void SetPreferredWidth(float v) { preferred_width_ = v; }
  float PreferredHeight() const { return preferred_height_; }
  void SetPreferredHeight(float v) { preferred_height_ = v; }
  float FlexibleWidth() const { return flexible_width_; }
  void SetFlexibleWidth(float v) { flexible_width_ = v; }
  float FlexibleHeight() const { return flexible_height_; }
  void SetFlexibleHeight(float v) { flexible_height_ = v; }

 private:
  bool ignore_layout_ = false;
  float min_width_ = -1, min_height_ = -1;
  float preferred_width_ = -1, preferred_height_ = -1;
  float flexible_width_ = -1, flexible_height_ = -1;
};

// The sizes a layout group reads from a child along an axis (0: width, 1: height).
struct ChildSizes {
  float min = 0, preferred = 0, flexible = 0;
};
ChildSizes SizesOf(engine::RectTransform& child, int axis);

}  // namespace ui
