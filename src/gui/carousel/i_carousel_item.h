// gui/carousel/i_carousel_item.h: what a carousel (Carousel<T>, gui/carousel/carousel.h) needs
// of an item view: the element it shows, its rectangle, and showing, dropping and releasing.
// The carousel calls Clear() before it gives a recycled view another element, then Init(); it
// compares elements with their own equality. CarouselItem<T> (gui/carousel/carousel_item.h)
// implements it for views made from GUI templates.
#pragma once

#include "engine/transform.h"

namespace Tidewell::Gui::Carousel {

template <class T>
class ICarouselItem {
 public:
  virtual ~ICarouselItem() = default;

  virtual const T& Data() const = 0;  // the element bound last
  virtual void SetData(T data) = 0;
  virtual engine::RectTransform* Rect() const = 0;  // the view's rectangle; null once it is gone
  virtual void Init(T data) = 0;                    // shows `data` (and binds it)
  virtual void Clear() = 0;                         // drops what is shown
  virtual void Dispose() = 0;                       // releases the view for good
};

}  // namespace Tidewell::Gui::Carousel
