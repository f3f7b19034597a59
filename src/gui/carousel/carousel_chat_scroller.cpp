/*
 * Pins bounded content by its pivot and anchors to the bottom centre of its parent, so added
 * height extends upwards; looped content takes the base set-up.
 */
#include "gui/carousel/carousel_chat_scroller.h"

namespace Tidewell::Gui::Carousel {

void CarouselChatScroller::SetUpContent() {
  engine::RectTransform* content = _content.Get();
  if (!content || MaintainTransform()) return;
  if (_looped) {
    CarouselScroller::SetUpContent();
    return;
  }
  content->SetPivot({0.5f, 0});
  content->SetAnchorMin({0.5f, 0});
  content->SetAnchorMax({0.5f, 0});
  content->SetAnchoredPosition({0, 0});
}

}  // namespace Tidewell::Gui::Carousel
