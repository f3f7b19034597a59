// gui/carousel/carousel_vertical_scroller.h: the carousel scroller (carousel_scroller.h) that
// moves its content up and down only. A bounded content hangs from the view's top edge; a
// looped one is centred. An optional scrollbar follows the position and drives it.
#pragma once

#include "engine/ref.h"
#include "gui/carousel/carousel_scroller.h"
#include "ui/scrollbar.h"

namespace Tidewell::Gui::Carousel {

class CarouselVerticalScroller : public CarouselScroller {
 public:
  ui::Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
  void SetVerticalScrollbar(ui::Scrollbar* scrollbar);

  int ScrollAxis() const override { return 1; }

  template <class T>
  static void Describe(assets::Fields<T>& f) {
    CarouselScroller::Describe(f);
    f.Add("_verticalScrollbar", &CarouselVerticalScroller::_verticalScrollbar);
  }

 protected:
  math::Vector2 BoundedPivot() const override { return {0.5f, 1}; }
  ui::Scrollbar* AxisScrollbar() const override { return _verticalScrollbar.Get(); }

 private:
  engine::Ref<ui::Scrollbar> _verticalScrollbar;
};

}  // namespace Tidewell::Gui::Carousel
