// gui/carousel/carousel_chat_scroller.h: a vertical carousel scroller whose bounded content
// stands on the view's bottom edge and grows upwards, for message histories
// (ChatCarousel<T>, gui/carousel/chat_carousel.h). A looped one is centred.
#pragma once

#include "gui/carousel/carousel_vertical_scroller.h"

namespace Tidewell::Gui::Carousel {

class CarouselChatScroller : public CarouselVerticalScroller {
 protected:
  math::Vector2 BoundedPivot() const override { return {0.5f, 0}; }
};

}  // namespace Tidewell::Gui::Carousel
