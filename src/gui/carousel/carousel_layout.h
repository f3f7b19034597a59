// gui/carousel/carousel_layout.h: the measures a carousel (gui/carousel/carousel.h) takes from
// its scroller when it is made, and the small view operations it repeats, kept out of the
// class template: the view's length along the scroll axis, the spacing of the content's
// layout group and how many items a grid row holds.
#pragma once

#include "engine/transform.h"
#include "gui/carousel/carousel_scroller.h"

namespace Tidewell::Gui::Carousel {

struct CarouselMeasures {
  bool horizontal = false;  // the scroller is a CarouselHorizontalScroller
  float containerSize = 0;  // the view's length along the scroll axis
  float spacing = 0;        // the layout's spacing along the scroll axis
  int rowMultiplier = 1;    // items per grid row (1 without a grid)
};

class CarouselLayout {
 public:
  CarouselLayout() = delete;

  // The measures of a scroller and its content's layout group. A content without a row,
  // column or grid layout is reported (the measures then assume a single column).
  static CarouselMeasures Measure(CarouselScroller& scroller);
  // Items a grid row holds: a fixed count as given, a flexible grid as many as its layout
  // places across `across` units.
  static int RowMultiplier(const ui::GridLayoutGroup& grid, bool horizontal, float across);
  // A rectangle's width (horizontal) or height; 0 without one.
  static float GetSize(const engine::RectTransform* rect, bool horizontal);
  // Makes the view the first or the last child of its parent.
  static void PlaceFirst(engine::RectTransform* rect);
  static void PlaceLast(engine::RectTransform* rect);
  static void SetActive(engine::RectTransform* rect, bool active);
};

}  // namespace Tidewell::Gui::Carousel
