/*
 * Lays the active child cards on a ring that follows a CustomHorizontalScroller. Arrange reads the
 * scroller's normalized value after each frame, then places, scales and restacks the cards and
 * records the nearest in _selected. Steps and taps move no card themselves: they go through
 * Select, which sets the scroller's magnet position. The ring order lives in _order, apart from
 * the child order, because Arrange rewrites the latter for drawing.
 */
#include "gui/custom_scroller/card_circle_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "frame/delegate.h"
#include "math/scalar.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui {

namespace {
using ClickDelegate = Tidewell::Common::Delegate<void(math::Vector3)>;
using StepDelegate = Tidewell::Common::Delegate<void(float)>;
}  // namespace

const std::vector<engine::RectTransform*>& CardCircleLayout::Cards() {
  std::vector<engine::RectTransform*> active;
  if (engine::RectTransform* cards = _cards.Get())
    for (engine::SceneObject* child : cards->Owner().Children())
      if (child->ActiveSelf())
        if (engine::RectTransform* rect = ui::AsRect(child->GetTransform())) active.push_back(rect);
  // Cards keep their place in the order; new ones join at the end, in child order.
  std::vector<engine::Ref<engine::RectTransform>> order;
  // If B leaves the order A, B, C, the result is A, C; when B returns it is appended, giving A, C,
  // B. The null test drops cards that no longer exist.
  for (const auto& ref : _order)
    if (ref && std::find(active.begin(), active.end(), ref.Get()) != active.end())
      order.push_back(ref);
  for (engine::RectTransform* rect : active)
    if (std::none_of(order.begin(), order.end(), [&](const auto& r) { return r.Get() == rect; }))
      order.emplace_back(rect);
  _order = std::move(order);
  // The result refers to this member, which the next call rebuilds, also when made through
  // CardCount or PositionOf.
  _cardsNow.clear();
  for (const auto& ref : _order) _cardsNow.push_back(ref.Get());
  return _cardsNow;
}

int CardCircleLayout::CardCount() {
  return static_cast<int>(Cards().size());
}

// With 5 cards, index 5 gives 1 and index -1 gives -0.2; wrapping puts both back on the ring, so
// callers can step past either end.
float CardCircleLayout::PositionOf(int index) {
  const int n = CardCount();
  return n > 0 ? CustomHorizontalScroller::Wrap01(static_cast<float>(index) / n) : 0.0f;
}

void CardCircleLayout::Select(int index) {
  if (CustomHorizontalScroller* scroller = _scroller.Get())
    scroller->SetMagnetPosition(PositionOf(index));
}

void CardCircleLayout::OnActivate() {
  CustomHorizontalScroller* scroller = _scroller.Get();
  if (!scroller) return;
  scroller->ScrollToNext.Add(StepDelegate::Bind<&CardCircleLayout::OnScrollToNext>(*this));
  scroller->Click.Add(ClickDelegate::Bind<&CardCircleLayout::OnClick>(*this));
  _listening = true;
  Arrange();
}

void CardCircleLayout::OnDeactivate() {
  CustomHorizontalScroller* scroller = _scroller.Get();
  // The flag limits removal to handlers that OnActivate really added, since it returns early
  // without a scroller.
  if (!scroller || !_listening) return;
  scroller->ScrollToNext.Remove(StepDelegate::Bind<&CardCircleLayout::OnScrollToNext>(*this));
  scroller->Click.Remove(ClickDelegate::Bind<&CardCircleLayout::OnClick>(*this));
  _listening = false;
}

void CardCircleLayout::OnScrollToNext(float direction) {
  // A direction of zero counts as a step forward.
  Select(_selected.Value() + (direction < 0 ? -1 : 1));
}

void CardCircleLayout::OnClick(math::Vector3 screen) {
  // The topmost card under the tap: the one nearest the middle is drawn last.
  const auto& cards = Cards();
  // Starting below zero lets a card at sibling index 0 win, and a tap that hits no card selects
  // nothing.
  int best = -1;
  int best_order = -1;
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    if (!ui::RectContainsScreenPoint(*cards[static_cast<std::size_t>(i)], {screen.x, screen.y}))
      continue;
    const int order = cards[static_cast<std::size_t>(i)]->Owner().SiblingIndex();
    if (order > best_order) {
      best = i;
      best_order = order;
    }
  }
  if (best >= 0) Select(best);
}

void CardCircleLayout::Arrange() {
  CustomHorizontalScroller* scroller = _scroller.Get();
  const auto cards = Cards();  // a copy: the loop below reorders the children
  const int n = static_cast<int>(cards.size());
  if (!scroller || n == 0) return;
  const float value = scroller->NormalizedValue;
  std::vector<std::pair<float, engine::RectTransform*>> by_distance;
  int nearest = 0;
  float nearest_distance = 1e9f;
  for (int i = 0; i < n; ++i) {
    engine::RectTransform* card = cards[static_cast<std::size_t>(i)];
    // Steps from the middle, the short way round: in [-n/2, n/2).
    const float steps = CustomHorizontalScroller::ShortWay(static_cast<float>(i) / n, value) *
                        static_cast<float>(n);
    const float away = std::fabs(steps);
    card->SetAnchoredPosition({steps * _spacing, card->AnchoredPosition().y});
    // A card half a step away is scaled midway between 1 and _sideScale; from one step outward the
    // clamp holds it at _sideScale.
    const float scale = math::Lerp(1.0f, _sideScale, std::min(away, 1.0f));
    card->SetLocalScale({scale, scale, 1});
    by_distance.emplace_back(away, card);
    // The strict comparison gives a tie to the lower index.
    if (away < nearest_distance) {
      nearest_distance = away;
      nearest = i;
    }
  }
  // Farthest first, so the middle card is drawn over its neighbours.
  std::stable_sort(by_distance.begin(), by_distance.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 0; i < n; ++i) {
    engine::SceneObject& card = by_distance[static_cast<std::size_t>(i)].second->Owner();
    // Slots are filled in ascending order, so a card still to be placed sits at i or later and
    // moving it leaves earlier slots alone. Inactive children end up behind the cards.
    if (card.SiblingIndex() != i) card.SetSiblingIndex(i);
  }
  _selected.SetValue(nearest);
  // Settling waits until the drag is over, the speed has dropped and no magnet is in use;
  // otherwise it would override the user's gesture or a target set by Select.
  if (_settleOnNearest && !scroller->Dragging() && !scroller->UseMagnet() &&
      !scroller->HighVelocity())
    scroller->SetMagnetPosition(PositionOf(nearest));
}

void CardCircleLayout::OnAfterFrame() {
  Arrange();
}

}  // namespace Tidewell::Gui
