/*
 * Makes one pass over the registry it is given, tying each type to a fixed string name, and keeps
 * no state of its own.
 */
#include "gui/carousel/carousel_types.h"

#include "gui/carousel/carousel_chat_scroller.h"
#include "gui/carousel/carousel_horizontal_scroller.h"
#include "gui/carousel/carousel_list.h"
#include "gui/carousel/carousel_vertical_scroller.h"
#include "gui/custom_scroller/card_circle_layout.h"
#include "gui/custom_scroller/custom_horizontal_scroller.h"

namespace Tidewell::Gui::Carousel {

void RegisterCarouselTypes(assets::Registry& r) {
  using MT = CarouselScroller::MovementType;
  // The strings are a separate contract from the C++ identifiers: an enumerator can be renamed
  // freely, but changing its string breaks templates that write the old one.
  r.RegisterEnum<MT>(
      {{"Unrestricted", MT::Unrestricted}, {"Elastic", MT::Elastic}, {"Clamped", MT::Clamped}});
  r.RegisterRecord<ConditionalFloat>("ConditionalFloat");
  r.RegisterComponent<CarouselHorizontalScroller>("CarouselHorizontalScroller");
  r.RegisterComponent<CarouselVerticalScroller>("CarouselVerticalScroller");
  r.RegisterComponent<CarouselChatScroller>("CarouselChatScroller");
  r.RegisterComponent<CarouselList>("CarouselList");
  r.RegisterComponent<Tidewell::Gui::CustomHorizontalScroller>("CustomHorizontalScroller");
  r.RegisterComponent<Tidewell::Gui::CardCircleLayout>("CardCircleLayout");
}

}  // namespace Tidewell::Gui::Carousel
