// gui/carousel/carousel_horizontal_scroller.h: the carousel scroller (carousel_scroller.h) that
// moves its content sideways only. A bounded content starts at the view's left edge (or, with
// _alignToCenter, keeps its anchors and grows to at least the view's width through its layout
// element, so a short row sits centred); a looped one is centred. The wheel scrolls it
// sideways. An optional scrollbar follows the position and drives it.
#pragma once

#include "engine/ref.h"
#include "engine/routine.h"
#include "gui/carousel/carousel_scroller.h"
#include "ui/scrollbar.h"

namespace Tidewell::Gui::Carousel {

class CarouselHorizontalScroller : public CarouselScroller {
 public:
  ui::Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
  void SetHorizontalScrollbar(ui::Scrollbar* scrollbar);
  bool AlignToCenter() const { return _alignToCenter; }
  // Read by the creation step: set it before the scroller's first activation.
  void SetAlignToCenter(bool on) { _alignToCenter = on; }

  int ScrollAxis() const override { return 0; }

  static void Describe(assets::Fields<CarouselHorizontalScroller>& f) {
    CarouselScroller::Describe(f);
    f.Add("_horizontalScrollbar", &CarouselHorizontalScroller::_horizontalScrollbar)
        .Add("_alignToCenter", &CarouselHorizontalScroller::_alignToCenter);
  }

 protected:
  void OnActivate() override;
  void SetUpContent() override;
  math::Vector2 BoundedPivot() const override { return {0, 0.5f}; }
  ui::Scrollbar* AxisScrollbar() const override { return _horizontalScrollbar.Get(); }

 private:
  engine::Routine AlignToCenterAtEndOfFrame();

  engine::Ref<ui::Scrollbar> _horizontalScrollbar;
  bool _alignToCenter = false;
  bool _alignPending = false;  // the first activation widens the content
};

}  // namespace Tidewell::Gui::Carousel
