#include "gui/carousel/carousel_horizontal_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "math/scalar.h"
#include "ui/layout_element.h"
#include "ui/layout_rebuild.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

void CarouselHorizontalScroller::SetUpContent() {
  engine::RectTransform* content = _content.Get();
  if (!content || MaintainTransform()) return;
  if (_looped) {
    CarouselScroller::SetUpContent();
    return;
  }
  content->SetPivot({0, 0.5f});
  content->SetAnchoredPosition({0, 0});
  if (!_alignToCenter) {
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
  } else if (content->Owner().GetComponent<ui::LayoutElement>()) {
    _alignPending = true;
  }
}

void CarouselHorizontalScroller::OnActivate() {
  CarouselScroller::OnActivate();
  Subscribe();
  if (_alignPending) {
    _alignPending = false;
    StartRoutine(AlignToCenterAtEndOfFrame());
  }
}

void CarouselHorizontalScroller::OnDeactivate() {
  _scrollbarChanges.Dispose();
  CarouselScroller::OnDeactivate();
}

engine::Routine CarouselHorizontalScroller::AlignToCenterAtEndOfFrame() {
  co_await engine::WaitEndOfFrame();
  engine::RectTransform* content = _content.Get();
  if (!content) co_return;
  if (auto* element = content->Owner().GetComponent<ui::LayoutElement>()) {
    element->SetMinWidth(ui::GetRect(*ViewRect()).width);
    ui::LayoutRebuild::Now(*ViewRect());
  }
}

void CarouselHorizontalScroller::SetHorizontalScrollbar(ui::Scrollbar* scrollbar) {
  _scrollbarChanges.Dispose();
  _horizontalScrollbar = scrollbar;
  if (IsActiveAndEnabled()) Subscribe();
}

void CarouselHorizontalScroller::Subscribe() {
  _scrollbarChanges.Dispose();
  if (ui::Scrollbar* bar = _horizontalScrollbar.Get())
    _scrollbarChanges =
        bar->ValueChanges().Subscribe([this](float value) { SetNormalizedPosition(value, 0); });
}

void CarouselHorizontalScroller::ScrollContentToRect(engine::RectTransform& rect) {
  engine::RectTransform* content = _content.Get();
  if (!content) return;
  content->SetAnchoredPosition({AnchoredPositionFor(rect).x, content->AnchoredPosition().y});
}

math::Vector2 CarouselHorizontalScroller::GetScrollDelta(const ui::PointerEvent& data) const {
  const math::Vector2 d = data.scroll_delta;
  return {std::fabs(d.x) >= std::fabs(d.y) ? d.x : d.y, 0};
}

math::Vector2 CarouselHorizontalScroller::CorrectAnchoredPosition(math::Vector2 position) const {
  if (engine::RectTransform* content = _content.Get()) position.y = content->AnchoredPosition().y;
  return position;
}

bool CarouselHorizontalScroller::TrySwap(math::Vector2 min, math::Vector2 max,
                                         math::Vector2& size) {
  size = {};
  engine::RectTransform* content = _content.Get();
  if (!content) return false;
  const float w = ui::GetRect(*content).width;
  if (w <= ui::GetRect(*ViewRect()).width) return false;
  const float x = content->AnchoredPosition().x;
  const float px = content->Pivot().x;
  const ui::Insets& padding = ContentPadding();
  if (max.x > x - padding.right + w * (1 - px)) {
    if (auto v = SwapForward()) {
      size = {v->x, 0};
      return true;
    }
    return false;
  }
  if (min.x < x + padding.left - w * px) {
    if (auto v = SwapBackward()) {
      size = {-v->x, 0};
      return true;
    }
  }
  return false;
}

void CarouselHorizontalScroller::UpdateScrollbars(math::Vector2 offset) {
  ui::Scrollbar* bar = _horizontalScrollbar.Get();
  if (!bar) return;
  const float content_width = ContentBounds().size.x;
  bar->SetSize(content_width > 0
                   ? math::Clamp01((ViewBounds().size.x - std::fabs(offset.x)) / content_width)
                   : 1.0f);
  bar->SetValue(horizontalNormalizedPosition());
}

math::Vector2 CarouselHorizontalScroller::CalculateOffset(math::Vector2 delta) const {
  if (_movement == MovementType::Unrestricted) return {};
  const float min = ContentBounds().Min().x + delta.x;
  const float max = ContentBounds().Max().x + delta.x;
  if (min > ViewBounds().Min().x) return {ViewBounds().Min().x - min, 0};
  if (max < ViewBounds().Max().x) return {ViewBounds().Max().x - max, 0};
  return {};
}

}  // namespace Tidewell::Gui::Carousel
