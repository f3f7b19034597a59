/*
 * Works out the sizes a layout group uses for one child on one axis. The preferred size starts as
 * the child's current size and is replaced by what an enabled layout group, or failing that an
 * enabled text, on the same object asks for. An enabled LayoutElement then overrides each value it
 * has set.
 */
#include "ui/layout_element.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "ui/layout_group.h"
#include "ui/rect_layout.h"
#include "ui/text.h"

namespace ui {

ChildSizes SizesOf(engine::RectTransform& child, int axis) {
  ChildSizes s;
  const math::Rect rect = GetRect(child);
  float fallback = axis == 0 ? rect.width : rect.height;
  if (auto* group = child.Owner().GetComponent<LayoutGroup>(); group && group->Enabled()) {
    fallback = group->PreferredSize(axis);
    s.min = group->MinSize(axis);
  } else if (auto* text = child.Owner().GetComponent<Text>(); text && text->Enabled()) {
    fallback = axis == 0 ? text->PreferredWidth() : text->PreferredHeight();
  }
  s.preferred = fallback;
  if (auto* e = child.Owner().GetComponent<LayoutElement>(); e && e->Enabled()) {
    const float min = axis == 0 ? e->MinWidth() : e->MinHeight();
    const float preferred = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
    const float flexible = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight();
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  // The minimum wins over a smaller preferred size: 80 and 50 give 80.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

}  // namespace ui
