/*
 * Stores a new scrollbar, then renews the subscription, in that order.
 */
#include "gui/carousel/carousel_vertical_scroller.h"

namespace Tidewell::Gui::Carousel {

void CarouselVerticalScroller::SetVerticalScrollbar(ui::Scrollbar* scrollbar) {
  _verticalScrollbar = scrollbar;
  ResubscribeScrollbar();
}

}  // namespace Tidewell::Gui::Carousel
