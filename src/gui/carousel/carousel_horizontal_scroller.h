// gui/carousel/carousel_horizontal_scroller.h: the carousel scroller (carousel_scroller.h) that
// moves its content sideways only. A bounded content starts at the view's left edge (or, with
// _alignToCenter, keeps its anchors and grows to at least the view's width through its layout
// element, so a short row sits centred); a looped one is centred. The wheel scrolls it
// sideways. An optional scrollbar follows the position and drives it.
#pragma once

#include "engine/ref.h"
#include "engine/routine.h"
#include "gui/carousel/carousel_scroller.h"
#include "rx/disposable.h"
#include "ui/scrollbar.h"

namespace Tidewell::Gui::Carousel {

class CarouselHorizontalScroller : public CarouselScroller {
 public:
  ui::Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
  void SetHorizontalScrollbar(ui::Scrollbar* scrollbar);
  bool AlignToCenter() const { return _alignToCenter; }
  // Read by the creation step: set it before the scroller's first activation.
  void SetAlignToCenter(bool on) { _alignToCenter = on; }

  using CarouselScroller::TrySwap;  // the public check, hidden by the override below
  int ScrollAxis() const override { return 0; }

  static void Describe(assets::Fields<CarouselHorizontalScroller>& f) {
    CarouselScroller::Describe(f);
    f.Add("_horizontalScrollbar", &CarouselHorizontalScroller::_horizontalScrollbar)
        .Add("_alignToCenter", &CarouselHorizontalScroller::_alignToCenter);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void SetUpContent() override;
  void ScrollContentToRect(engine::RectTransform& rect) override;
  math::Vector2 GetScrollDelta(const ui::PointerEvent& data) const override;
  math::Vector2 CorrectAnchoredPosition(math::Vector2 position) const override;
  bool TrySwap(math::Vector2 min, math::Vector2 max, math::Vector2& size) override;
  void UpdateScrollbars(math::Vector2 offset) override;
  math::Vector2 CalculateOffset(math::Vector2 delta) const override;

 private:
  void Subscribe();
  engine::Routine AlignToCenterAtEndOfFrame();

  engine::Ref<ui::Scrollbar> _horizontalScrollbar;
  bool _alignToCenter = false;
  bool _alignPending = false;  // the first activation widens the content
  rx::Disposable _scrollbarChanges;
};

}  // namespace Tidewell::Gui::Carousel
