// gui/carousel/i_carousel_factory.h: how a carousel (gui/carousel/carousel.h) gets new item
// views: the caller's factory makes one under the content; the carousel never knows its type.
// TemplateCarouselFactory (gui/carousel/carousel_item.h) makes them from a GUI template.
#pragma once

#include <memory>

#include "engine/transform.h"
#include "gui/carousel/i_carousel_item.h"

namespace Tidewell::Gui::Carousel {

template <class T>
class ICarouselFactory {
 public:
  virtual ~ICarouselFactory() = default;
  // A new item view placed under `parent` (the carousel's content).
  virtual std::unique_ptr<ICarouselItem<T>> Create(engine::RectTransform& parent) = 0;
};

}  // namespace Tidewell::Gui::Carousel
