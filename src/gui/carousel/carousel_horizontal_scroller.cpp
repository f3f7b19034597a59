/*
 * Sets up content that scrolls sideways and, for a centred bounded one, widens it in two stages.
 * Set-up only marks the work as pending; activation clears the mark and starts a routine that
 * applies the width at the end of the frame.
 */
#include "gui/carousel/carousel_horizontal_scroller.h"

#include "engine/scene_object.h"
#include "ui/layout_element.h"
#include "ui/layout_rebuild.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

void CarouselHorizontalScroller::SetUpContent() {
  engine::RectTransform* content = _content.Get();
  if (!_alignToCenter || _looped || !content || MaintainTransform()) {
    CarouselScroller::SetUpContent();
    return;
  }
  // Aligned to the centre the content keeps its anchors, and widens at the end of the frame.
  content->SetPivot(BoundedPivot());
  content->SetAnchoredPosition({0, 0});
  _alignPending = content->Owner().GetComponent<ui::LayoutElement>() != nullptr;
}

void CarouselHorizontalScroller::OnActivate() {
  CarouselScroller::OnActivate();
  if (_alignPending) {
    _alignPending = false;
    StartRoutine(AlignToCenterAtEndOfFrame());
  }
}

engine::Routine CarouselHorizontalScroller::AlignToCenterAtEndOfFrame() {
  co_await engine::WaitEndOfFrame();
  engine::RectTransform* content = _content.Get();
  // The wait may outlive the content, so it is fetched from the ref only now.
  if (!content) co_return;
  if (auto* element = content->Owner().GetComponent<ui::LayoutElement>()) {
    // Only a minimum is set, so a row longer than the view can still exceed it.
    element->SetMinWidth(ui::GetRect(*ViewRect()).width);
    ui::LayoutRebuild::Now(*ViewRect());
  }
}

void CarouselHorizontalScroller::SetHorizontalScrollbar(ui::Scrollbar* scrollbar) {
  _horizontalScrollbar = scrollbar;
  ResubscribeScrollbar();
}

}  // namespace Tidewell::Gui::Carousel
