#include "common/utils_ui_rect.h"

#include "ui/rect_layout.h"

namespace Quenby::Common::Misc::Utils::UI {

namespace {
// From the rect's lower-left corner to its pivot, plus the corner's own offset.
math::Vector2 PivotOffset(const engine::RectTransform& rt) {
  const math::Rect r = ui::GetRect(rt);
  return {r.width * rt.Pivot().x + r.XMin(), r.height * rt.Pivot().y + r.YMin()};
}
}  // namespace

math::Vector2 SwitchToRectTransform(engine::RectTransform& from, engine::RectTransform& to) {
  math::Vector2 screen = ui::WorldToScreenPoint(nullptr, from.Position()) + PivotOffset(from);
  math::Vector2 local{0, 0};
  ui::ScreenToLocalInRect(to, screen, nullptr, local);
  return to.AnchoredPosition() + local - PivotOffset(to);
}

}  // namespace Quenby::Common::Misc::Utils::UI
