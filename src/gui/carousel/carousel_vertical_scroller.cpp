#include "gui/carousel/carousel_vertical_scroller.h"

#include <cmath>

#include "math/scalar.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

void CarouselVerticalScroller::SetUpContent() {
  engine::RectTransform* content = _content.Get();
  if (!content || MaintainTransform()) return;
  if (_looped) {
    CarouselScroller::SetUpContent();
    return;
  }
  content->SetPivot({0.5f, 1});
  content->SetAnchorMin({0.5f, 1});
  content->SetAnchorMax({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
}

void CarouselVerticalScroller::OnActivate() {
  CarouselScroller::OnActivate();
  Subscribe();
}

void CarouselVerticalScroller::OnDeactivate() {
  _scrollbarChanges.Dispose();
  CarouselScroller::OnDeactivate();
}

void CarouselVerticalScroller::SetVerticalScrollbar(ui::Scrollbar* scrollbar) {
  _scrollbarChanges.Dispose();
  _verticalScrollbar = scrollbar;
  if (IsActiveAndEnabled()) Subscribe();
}

void CarouselVerticalScroller::Subscribe() {
  _scrollbarChanges.Dispose();
  if (ui::Scrollbar* bar = _verticalScrollbar.Get())
    _scrollbarChanges =
        bar->ValueChanges().Subscribe([this](float value) { SetNormalizedPosition(value, 1); });
}

void CarouselVerticalScroller::ScrollContentToRect(engine::RectTransform& rect) {
  engine::RectTransform* content = _content.Get();
  if (!content) return;
  content->SetAnchoredPosition({content->AnchoredPosition().x, AnchoredPositionFor(rect).y});
}

math::Vector2 CarouselVerticalScroller::GetScrollDelta(const ui::PointerEvent& data) const {
  const math::Vector2 d = data.scroll_delta;
  return {0, std::fabs(d.y) >= std::fabs(d.x) ? d.y : d.x};
}

math::Vector2 CarouselVerticalScroller::CorrectAnchoredPosition(math::Vector2 position) const {
  if (engine::RectTransform* content = _content.Get()) position.x = content->AnchoredPosition().x;
  return position;
}

bool CarouselVerticalScroller::TrySwap(math::Vector2 min, math::Vector2 max, math::Vector2& size) {
  size = {};
  engine::RectTransform* content = _content.Get();
  if (!content) return false;
  const float h = ui::GetRect(*content).height;
  if (h <= ui::GetRect(*ViewRect()).height) return false;
  const float y = content->AnchoredPosition().y;
  const float py = content->Pivot().y;
  const ui::Insets& padding = ContentPadding();
  // The top of the first item and the bottom of the last, inside the padding.
  if (max.y > y - padding.top + h * (1 - py)) {
    if (auto v = SwapBackward()) {
      size = {0, v->y};
      return true;
    }
    return false;
  }
  if (min.y < y + padding.bottom - h * py) {
    if (auto v = SwapForward()) {
      size = {0, -v->y};
      return true;
    }
  }
  return false;
}

void CarouselVerticalScroller::UpdateScrollbars(math::Vector2 offset) {
  ui::Scrollbar* bar = _verticalScrollbar.Get();
  if (!bar) return;
  const float content_height = ContentBounds().size.y;
  bar->SetSize(content_height > 0
                   ? math::Clamp01((ViewBounds().size.y - std::fabs(offset.y)) / content_height)
                   : 1.0f);
  bar->SetValue(verticalNormalizedPosition());
}

math::Vector2 CarouselVerticalScroller::CalculateOffset(math::Vector2 delta) const {
  if (_movement == MovementType::Unrestricted) return {};
  const float min = ContentBounds().Min().y + delta.y;
  const float max = ContentBounds().Max().y + delta.y;
  if (max < ViewBounds().Max().y) return {0, ViewBounds().Max().y - max};
  if (min > ViewBounds().Min().y) return {0, ViewBounds().Min().y - min};
  return {};
}

}  // namespace Tidewell::Gui::Carousel
