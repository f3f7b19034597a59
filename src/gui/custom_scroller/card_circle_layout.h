// gui/custom_scroller/card_circle_layout.h: lays cards out from a custom horizontal scroller's
// position (gui/custom_scroller/custom_horizontal_scroller.h). The active children of _cards
// stand evenly around the scroller's circle, card i at i / N; each frame they are placed in a
// row by how far they are from the position the short way round, the middle one full size
// and drawn on top, the others smaller. A short flick steps to the neighbouring card, a tap on
// a card brings it to the middle, and once the cards slow down the magnet settles the nearest
// one in the middle. Put it after the scroller on the same object:
//   {"type": "CardCircleLayout", "fields": {"_scroller": ".", "_cards": "Cards", "_spacing": 330}}
#pragma once

#include <vector>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "gui/custom_scroller/custom_horizontal_scroller.h"
#include "math/vector3.h"
#include "rx/reactive_property.h"

namespace Tidewell::Gui {

class CardCircleLayout : public engine::Behaviour {
 public:
  CustomHorizontalScroller* Scroller() const { return _scroller.Get(); }
  engine::RectTransform* CardsRoot() const { return _cards.Get(); }  // the cards' parent
  int CardCount();
  // The card nearest the middle; follows the scroller.
  const rx::ReactiveProperty<int>& Selected() const { return _selected; }
  // The scroller's position that puts card `index` in the middle.
  float PositionOf(int index);
  // Brings card `index` to the middle through the magnet.
  void Select(int index);
  // Places the cards for the scroller's current position now.
  void Arrange();

  static void Describe(assets::Fields<CardCircleLayout>& f) {
    f.Add("_scroller", &CardCircleLayout::_scroller)
        .Add("_cards", &CardCircleLayout::_cards)
        .Add("_spacing", &CardCircleLayout::_spacing)
        .Add("_sideScale", &CardCircleLayout::_sideScale)
        .Add("_settleOnNearest", &CardCircleLayout::_settleOnNearest);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnAfterFrame() override;

 private:
  void OnScrollToNext(float direction);
  void OnClick(math::Vector3 screen);
  // The active cards in a lasting order: drawing reorders the children, not this.
  const std::vector<engine::RectTransform*>& Cards();

  engine::Ref<CustomHorizontalScroller> _scroller;
  engine::Ref<engine::RectTransform> _cards;
  float _spacing = 320;      // canvas units between neighbouring cards
  float _sideScale = 0.78f;  // the scale of a card one step from the middle and beyond
  bool _settleOnNearest = true;
  rx::ReactiveProperty<int> _selected{0};
  std::vector<engine::Ref<engine::RectTransform>> _order;
  std::vector<engine::RectTransform*> _cardsNow;
  bool _listening = false;
};

}  // namespace Tidewell::Gui
