// gui/carousel/carousel_vertical_scroller.h: the carousel scroller (carousel_scroller.h) that
// moves its content up and down only. A bounded content hangs from the view's top edge; a
// looped one is centred. An optional scrollbar follows the position and drives it.
#pragma once

#include "engine/ref.h"
#include "gui/carousel/carousel_scroller.h"
#include "rx/disposable.h"
#include "ui/scrollbar.h"

namespace Tidewell::Gui::Carousel {

class CarouselVerticalScroller : public CarouselScroller {
 public:
  ui::Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
  void SetVerticalScrollbar(ui::Scrollbar* scrollbar);

  using CarouselScroller::TrySwap;  // the public check, hidden by the override below
  int ScrollAxis() const override { return 1; }

  template <class T>
  static void Describe(assets::Fields<T>& f) {
    CarouselScroller::Describe(f);
    f.Add("_verticalScrollbar", &CarouselVerticalScroller::_verticalScrollbar);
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

  engine::Ref<ui::Scrollbar> _verticalScrollbar;
  rx::Disposable _scrollbarChanges;
};

}  // namespace Tidewell::Gui::Carousel
