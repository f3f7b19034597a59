// gui/carousel/chat_carousel.h: a carousel (gui/carousel/carousel.h) for a message history
// whose newest element is at index 0. New messages go in at the head: with the window at the
// newest messages the new one shows at once; with the window scrolled back the visible
// messages stay. Messages may differ in height: a backward swap keeps the visible ones in
// place by the difference of the layout elements' minimum heights. Use it with a
// CarouselChatScroller over a plain list.
#pragma once

#include <optional>
#include <vector>

#include "gui/carousel/carousel.h"
#include "ui/layout_element.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

template <class T>
class ChatCarousel : public Carousel<T> {
 public:
  using Carousel<T>::Carousel;

  // How far the content must exceed the view before a new message stops growing it.
  int ExtraItemWidth() const { return _extraItemWidth; }
  void SetExtraItemWidth(int width) { _extraItemWidth = width; }

  void InsertNewMessage(T x) {
    const float total = this->CalcSize();
    this->Insert(0, std::move(x));
    this->ShiftIndices(0, +1);
    if (!this->_items.empty() &&
        this->_containerSize <= total - static_cast<float>(_extraItemWidth)) {
      const int last = this->_items.back().index;
      if (static_cast<int>(this->_items.size()) < last) return;  // showing older messages
      int index = this->_items.front().index - 1;
      for (auto& slot : this->_items) {
        slot.view->Clear();
        slot.view->Init(this->DataAt(index));
        slot.index = index++;
      }
      return;
    }
    this->InitItems(0, nullptr, true);
  }
  // Replaces the first `oldData` and shows the new element where `oldData` showed.
  void UpdateData(const T& oldData, T newData) {
    const int index = this->IndexOf(oldData);
    if (index < 0) return;
    this->Write(index, newData);
    for (auto& slot : this->_items) {
      if (!(slot.view->Data() == oldData)) continue;
      slot.view->Init(std::move(newData));
      return;
    }
  }
  void UpdateDataHistory(std::vector<T>* list) { this->SetList(list); }
  // The element of the first view, or none.
  std::optional<T> GetFirstVisibleElement() const {
    if (this->_items.empty()) return std::nullopt;
    return this->_items.front().view->Data();
  }
  void SkipItem() { this->SwapForward(); }

  std::optional<math::Vector2> SwapBackward() override {
    if (this->_items.empty()) return std::nullopt;
    const int a = this->_items.front().index;
    if (!this->Looped() && a <= 0) {
      if (this->swapUpdate) this->swapUpdate();
      return std::nullopt;
    }
    auto taken = this->TakeForBackward();
    const math::Vector2 size = this->SwapSizeOf(*taken.front());
    const float old_height = MinHeight(*taken.back());
    float new_height = old_height;
    for (int j = 0; j < static_cast<int>(taken.size()); ++j) {
      auto& view = taken[static_cast<std::size_t>(j)];
      this->PlaceAtHead(*view);
      if (this->Looped() || a - j > 0) {
        const int index = this->GetIndex(a - j - 1);
        CarouselLayout::SetActive(view->Rect(), true);
        view->Init(this->DataAt(index));
        new_height = MinHeight(*view);
        this->_items.push_front({std::move(view), index});
      } else {
        this->HideExtra(std::move(view));
      }
    }
    if (this->swapUpdate) this->swapUpdate();
    if (CarouselScroller* scroller = this->Scroller()) {
      if (engine::RectTransform* content = scroller->Content())
        content->SetAnchoredPosition(content->AnchoredPosition() +
                                     math::Vector2{0, old_height - new_height});
    }
    return size + math::Vector2{this->_spacing, this->_spacing};
  }

 private:
  // The layout element's minimum height, else the rectangle's height.
  static float MinHeight(const ICarouselItem<T>& view) {
    const engine::RectTransform* rect = view.Rect();
    if (!rect) return 0;
    if (auto* element = rect->Owner().GetComponent<ui::LayoutElement>();
        element && element->MinHeight() >= 0)
      return element->MinHeight();
    return ui::GetRect(*rect).height;
  }

  int _extraItemWidth = 400;
};

}  // namespace Tidewell::Gui::Carousel
