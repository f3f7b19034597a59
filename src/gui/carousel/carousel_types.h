// gui/carousel/carousel_types.h: makes the carousel and scroller types known to the asset
// registry under the names templates write ("CarouselVerticalScroller", "CarouselList",
// "CustomHorizontalScroller", "CardCircleLayout" ...), with the enum MovementType and the
// record ConditionalFloat. RegisterGuiTypes (gui/gui_types.h) calls it.
#pragma once

#include "assets/registry.h"

namespace Tidewell::Gui::Carousel {

void RegisterCarouselTypes(assets::Registry& registry);

}  // namespace Tidewell::Gui::Carousel
