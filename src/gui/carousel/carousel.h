// gui/carousel/carousel.h: binds a list to a carousel scroller (gui/carousel/carousel_scroller.h)
// with a small, fixed set of recycled item views. It makes just enough views to fill the view,
// plus `extraItemsCount` rows, and installs the scroller's swap handlers: when the view runs
// past either end, the view (or grid row) at the far end is cleared, given the next element
// and moved to the near end. A looped carousel wraps around the list endlessly. Views come
// from the caller's factory (gui/carousel/i_carousel_factory.h); the carousel never knows
// their type, and nothing is made or destroyed while scrolling.
//
//   Carousel<int> carousel(scroller, factory, nullptr, std::nullopt, 2);
//   carousel.Init(&levels, false, nullptr, 7);  // builds the views, aligns element 7
//
// The list belongs to the caller and is read by index; the carousel remembers which index
// each view shows. After changing a plain list yourself, call Refresh(); a bound reactive
// collection (Bind) refreshes by itself on every change. A looped carousel given an initial
// index builds outwards around it and centres it. There is always at least one extra row:
// views that only just fill the view cannot keep it covered at every offset. The GUI code that
// needs a recycling list builds on this; CarouselList (gui/carousel/carousel_list.h) is a ready
// one.
#pragma once

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ref.h"
#include "frame/tidewell_log.h"
#include "gui/carousel/carousel_layout.h"
#include "gui/carousel/carousel_scroller.h"
#include "gui/carousel/i_carousel_factory.h"
#include "gui/carousel/i_carousel_item.h"
#include "math/vector2.h"
#include "rx/disposable.h"
#include "rx/reactive_collection.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

template <class T>
class Carousel {
 public:
  using Item = ICarouselItem<T>;
  using Action = std::function<void()>;
  using EnvironmentInitializer = std::function<void(Item&)>;

  // Measures the scroller's view and its content's layout (spacing, items per grid row).
  Carousel(CarouselScroller& scroller, std::shared_ptr<ICarouselFactory<T>> itemFactory,
           EnvironmentInitializer environmentInitializer = nullptr,
           std::optional<math::Vector2> overrideSwapSize = std::nullopt, int extraItemsCount = 0)
      : _scroller(&scroller),
        _itemFactory(std::move(itemFactory)),
        _environmentInitializer(std::move(environmentInitializer)),
        _overrideSwapSize(overrideSwapSize),
        _extraItemsCount(std::max(0, extraItemsCount)) {
    const CarouselMeasures m = CarouselLayout::Measure(scroller);
    _isHorizontal = m.horizontal;
    _containerSize = m.containerSize;
    _spacing = m.spacing;
    _rowMultiplier = m.rowMultiplier;
  }
  // Takes its handlers off the scroller; the views stay where they are (Clear() takes them).
  virtual ~Carousel() {
    _listBindings.Dispose();
    RemoveHandlers();
  }
  Carousel(const Carousel&) = delete;
  Carousel& operator=(const Carousel&) = delete;

  Action swapUpdate;  // after every swap
  Action swapEnd;     // when a bounded list has no more elements forward

  // Binds a caller-owned list and builds the views; with `idx` the scroller then aligns that
  // element and runs `cb`. A null list is logged and ignored.
  void Init(std::vector<T>* data, bool isReversed, Action cb, std::optional<int> idx) {
    _listBindings.Clear();
    _collection = nullptr;
    InstallHandlers(isReversed);
    if (!data) {
      Tidewell::Utils::TidewellLog::LogError("Null argument: data");
      return;
    }
    _data = data;
    _list = data;
    if (!data->empty()) InitItems(idx, std::move(cb), false);
  }
  // The same over a reactive collection, following its changes from now on.
  void Bind(rx::ReactiveCollection<T>& data, bool isReversed = false, Action cb = nullptr,
            std::optional<int> idx = std::nullopt) {
    _listBindings.Clear();
    InstallHandlers(isReversed);
    _data = nullptr;
    _collection = &data;
    _list = &data.Items();
    _listBindings.Add(data.ObserveAdd().Subscribe([this](const rx::CollectionAddEvent<T>& e) {
      if (_ownEdit) return;
      ShiftIndices(static_cast<int>(e.index), +1);
      Refresh();
    }));
    _listBindings.Add(data.ObserveRemove().Subscribe([this](const rx::CollectionRemoveEvent<T>& e) {
      ShiftIndices(static_cast<int>(e.index) + 1, -1);
      Refresh();
    }));
    _listBindings.Add(data.ObserveReplace().Subscribe(
        [this](const rx::CollectionReplaceEvent<T>& e) { ShowAt(static_cast<int>(e.index)); }));
    _listBindings.Add(data.ObserveReset().Subscribe([this] { Refresh(); }));
    if (data.Count() > 0) InitItems(idx, std::move(cb), false);
  }

  // Stops the scroller and puts the content at anchored position zero.
  void ResetScroller() {
    CarouselScroller* scroller = _scroller.Get();
    if (!scroller) return;
    scroller->StopMovement();
    if (engine::RectTransform* content = scroller->Content()) content->SetAnchoredPosition({0, 0});
  }

  // Aligns the view showing `data` (rebuilding the views around it when none does) and gives
  // its rectangle; null when `data` is not in the list.
  engine::RectTransform* ScrollTo(const T& data, Action cb) {
    CarouselScroller* scroller = _scroller.Get();
    for (auto& slot : _items) {
      if (!(slot.view->Data() == data)) continue;
      engine::RectTransform* rect = slot.view->Rect();
      if (scroller) scroller->ScrollTo(rect, std::move(cb));
      return rect;
    }
    const int index = IndexOf(data);
    if (index < 0) return nullptr;
    ClearItems();
    InitItems(index, std::move(cb), false);
    for (auto& slot : _items)
      if (slot.index == index) return slot.view->Rect();
    return nullptr;
  }

  // Replaces the first `oldData` in the list, and shows the new element in its view.
  void ReplaceData(const T& oldData, T newData) {
    const int index = IndexOf(oldData);
    if (index >= 0) Write(index, newData);
    for (auto& slot : _items) {
      if (!(slot.view->Data() == oldData)) continue;
      slot.view->Init(std::move(newData));
      return;
    }
  }
  // Shows `itemData` again in the first view that shows it.
  void UpdateItem(const T& itemData) {
    for (auto& slot : _items) {
      if (!(slot.view->Data() == itemData)) continue;
      T copy = slot.view->Data();
      slot.view->Clear();
      slot.view->Init(std::move(copy));
      return;
    }
  }
  // Shows every view's element again.
  void UpdateCurrentItems() {
    for (auto& slot : _items) {
      T copy = slot.view->Data();
      slot.view->Clear();
      slot.view->Init(std::move(copy));
    }
  }
  // Re-reads the list after it changed: the views keep their place and show the elements now
  // at their indices; views are added (reused first) or put away as the count asks.
  void Refresh() {
    if (!_list) return;
    const int n = DataCount();
    if (n == 0) {
      RecycleLive();
      ReturnSpares();
      return;
    }
    std::optional<int> start;
    if (!_items.empty()) {
      const int first = _items.front().index;
      const int count = static_cast<int>(_items.size());
      // A looped window is rebuilt outwards from its middle, which gives the same window back.
      start = Looped() ? first + (count - 1) / 2 : first;
    }
    RecycleLive();
    Build(start, false);
  }

  // Empties the content (views back to their pools) and forgets every view.
  void ClearItems() {
    if (CarouselScroller* scroller = _scroller.Get()) scroller->Clear();
    for (auto& slot : _items) slot.view->Dispose();
    for (auto& view : _extraItems) view->Dispose();
    for (auto& view : _spares) view->Dispose();
    _items.clear();
    _extraItems.clear();
    _spares.clear();
  }
  // Takes the swap handlers off the scroller, stops following a bound collection, and
  // ClearItems().
  void Clear() {
    RemoveHandlers();
    _listBindings.Clear();
    ClearItems();
  }

  // The index the first view shows, or none.
  std::optional<int> GetFirstIndex() const {
    if (_items.empty()) return std::nullopt;
    return _items.front().index;
  }

  // Whether the views cover the view's length, with the last grid row complete.
  bool ScrollVolumeFilled() const {
    const int count = static_cast<int>(_items.size());
    return CalcSize() >= _containerSize && (_rowMultiplier < 2 || count % _rowMultiplier == 0);
  }
  // The views' length along the scroll axis: one view per row, plus the spacing between rows.
  float CalcSize() const {
    float size = 0;
    int position = 0;
    for (const auto& slot : _items) {
      if (position++ % _rowMultiplier == 0) size += GetSize(slot.view->Rect(), _isHorizontal);
    }
    const int count = static_cast<int>(_items.size());
    const int rows = (count + _rowMultiplier - 1) / _rowMultiplier;
    if (rows >= 2) size += _spacing * static_cast<float>(rows - 1);
    return size;
  }
  // An index wrapped into the list.
  int GetIndex(int i) const {
    const int n = DataCount();
    if (i == 0 || n == 0) return 0;
    if (i > 0) return i % n;
    return (n + (i % n)) % n;
  }
  static float GetSize(const engine::RectTransform* rect, bool horizontal) {
    return CarouselLayout::GetSize(rect, horizontal);
  }

  // The swap handlers the scroller calls: each moves one view (or one row) across and gives
  // the size by which the content must shift, or nothing at a bounded end.
  std::optional<math::Vector2> SwapForward() {
    if (_items.empty()) return std::nullopt;
    const int n = DataCount();
    const int a = _items.back().index;
    if (!Looped() && a >= n - 1) {
      if (swapUpdate) swapUpdate();
      if (swapEnd) swapEnd();
      return std::nullopt;
    }
    std::vector<std::unique_ptr<Item>> taken;
    for (int j = 0; j < _rowMultiplier && !_items.empty(); ++j) {
      taken.push_back(std::move(_items.front().view));
      _items.pop_front();
    }
    math::Vector2 size = SwapSizeOf(*taken.front());
    for (auto& view : taken) view->Clear();
    for (int j = 0; j < static_cast<int>(taken.size()); ++j) {
      std::unique_ptr<Item>& view = taken[static_cast<std::size_t>(j)];
      PlaceAtTail(*view);
      if (Looped() || a + j < n - 1) {
        const int index = GetIndex(a + j + 1);
        view->Init(DataAt(index));
        _items.push_back({std::move(view), index});
      } else {
        HideExtra(std::move(view));
      }
    }
    if (swapUpdate) swapUpdate();
    return size + math::Vector2{_spacing, _spacing};
  }
  virtual std::optional<math::Vector2> SwapBackward() {
    if (_items.empty()) return std::nullopt;
    const int a = _items.front().index;
    if (!Looped() && a <= 0) {
      if (swapUpdate) swapUpdate();
      return std::nullopt;
    }
    std::vector<std::unique_ptr<Item>> taken = TakeForBackward();
    math::Vector2 size = SwapSizeOf(*taken.front());
    bool measured = false;
    for (int j = 0; j < static_cast<int>(taken.size()); ++j) {
      std::unique_ptr<Item>& view = taken[static_cast<std::size_t>(j)];
      PlaceAtHead(*view);
      if (Looped() || a - j > 0) {
        const int index = GetIndex(a - j - 1);
        CarouselLayout::SetActive(view->Rect(), true);
        view->Init(DataAt(index));
        if (!measured) size = SwapSizeOf(*view);
        measured = true;
        _items.push_front({std::move(view), index});
      } else {
        HideExtra(std::move(view));
      }
    }
    if (swapUpdate) swapUpdate();
    return size + math::Vector2{_spacing, _spacing};
  }

  // ---- what the carousel holds
  std::size_t DataCount() const { return _list ? _list->size() : 0; }
  std::size_t LiveItemCount() const { return _items.size(); }
  std::size_t ExtraItemCount() const { return _extraItems.size(); }
  // The indices the views show, in display order.
  std::vector<int> LiveIndices() const {
    std::vector<int> out;
    for (const auto& slot : _items) out.push_back(slot.index);
    return out;
  }
  // Calls f(view, index) for every view, in display order.
  template <class F>
  void ForEachLiveItem(F&& f) const {
    for (const auto& slot : _items) f(*slot.view, slot.index);
  }
  bool IsHorizontal() const { return _isHorizontal; }
  float ContainerSize() const { return _containerSize; }
  float Spacing() const { return _spacing; }
  int RowMultiplier() const { return _rowMultiplier; }
  CarouselScroller* Scroller() const { return _scroller.Get(); }

 protected:
  struct Slot {
    std::unique_ptr<Item> view;
    int index;  // the list index it shows
  };

  bool Looped() const {
    CarouselScroller* scroller = _scroller.Get();
    return scroller && scroller->Looped();
  }
  const T& DataAt(int index) const { return (*_list)[static_cast<std::size_t>(index)]; }
  int IndexOf(const T& data) const {
    if (!_list) return -1;
    const auto it = std::find(_list->begin(), _list->end(), data);
    return it == _list->end() ? -1 : static_cast<int>(it - _list->begin());
  }
  // Writes an element through the list it came from.
  void Write(int index, T value) {
    if (_collection) {
      _collection->Set(static_cast<std::size_t>(index), std::move(value));
    } else if (_data) {
      (*_data)[static_cast<std::size_t>(index)] = std::move(value);
    }
  }
  void Insert(int index, T value) {
    if (_collection) {
      // The caller places its views itself: the collection's event is not followed.
      _ownEdit = true;
      _collection->Insert(static_cast<std::size_t>(index), std::move(value));
      _ownEdit = false;
    } else if (_data) {
      _data->insert(_data->begin() + index, std::move(value));
    }
  }
  // Reads (and writes) another caller-owned list from now on; the views are left as they are.
  void SetList(std::vector<T>* data) {
    _listBindings.Clear();
    _collection = nullptr;
    _data = data;
    _list = data;
  }
  void ShiftIndices(int from, int delta) {
    for (auto& slot : _items)
      if (slot.index >= from) slot.index += delta;
  }

  // Builds views until the view is filled plus the extras, or every element has one; with
  // `initial` the scroller then aligns that element's view and runs `cb`.
  void InitItems(std::optional<int> initial, Action cb, bool specialInit) {
    const int start = Build(initial, specialInit);
    if (!initial || specialInit) return;
    engine::RectTransform* rect = nullptr;
    for (auto& slot : _items)
      if (slot.index == start) {
        rect = slot.view->Rect();
        break;
      }
    if (CarouselScroller* scroller = _scroller.Get()) scroller->ScrollTo(rect, std::move(cb));
  }

  // The build of InitItems; gives the start index it used.
  int Build(std::optional<int> initial, bool specialInit) {
    const int n = DataCount();
    if (n == 0 || !_scroller || !_scroller->Content()) {
      ReturnSpares();
      return 0;
    }
    const bool looped = Looped();
    int start = initial.value_or(0);
    start = looped ? GetIndex(start) : std::clamp(start, 0, n - 1);
    int b = start;
    bool odd = true, backward = false;
    int extras = 0;
    // One row past the view at least: views that only just fill it leave a gap, or swap to
    // and fro, as soon as it scrolls.
    const int max_extras = std::max(1, _extraItemsCount) * _rowMultiplier;
    while (true) {
      const bool filled = ScrollVolumeFilled();
      if (filled ? (!looped || !odd || extras > 0) : extras > 0) {
        if (extras >= max_extras) break;
        ++extras;
      }
      bool hidden = false;
      if (!looped && b >= n) {
        if (extras == 0 && static_cast<int>(_items.size()) < b) {
          b = start - 1;
          backward = true;
        } else if (extras == 0) {
          break;
        } else {
          hidden = true;
        }
      }
      if (b < 0) break;
      std::unique_ptr<Item> view = Acquire();
      if (!view) break;
      if (hidden) {
        HideExtra(std::move(view));
        continue;
      }
      // Looped, the odd steps go outwards before the start, the even ones after it.
      const int index = GetIndex(looped && odd ? 2 * start - b : b);
      view->Init(DataAt(index));
      if ((looped && odd) || backward || specialInit) {
        PlaceAtHead(*view);
        _items.push_front({std::move(view), index});
      } else {
        PlaceAtTail(*view);
        _items.push_back({std::move(view), index});
      }
      if (static_cast<int>(_items.size()) >= n) break;
      if (backward) {
        --b;
      } else if (!looped || odd) {
        ++b;
      }
      odd = !odd;
    }
    ReturnSpares();
    return start;
  }

  // The size by which a swap shifts: the override, or the view's own length.
  math::Vector2 SwapSizeOf(const Item& view) const {
    if (_overrideSwapSize) return *_overrideSwapSize;
    const engine::RectTransform* rect = view.Rect();
    return rect ? ui::GetRect(*rect).Size() : math::Vector2{};
  }
  // A backward swap's views: hidden extras first, then from the tail (cleared).
  std::vector<std::unique_ptr<Item>> TakeForBackward() {
    std::vector<std::unique_ptr<Item>> taken;
    for (int j = 0; j < _rowMultiplier; ++j) {
      if (!_extraItems.empty()) {
        taken.push_back(std::move(_extraItems.back()));
        _extraItems.pop_back();
      } else if (!_items.empty()) {
        taken.push_back(std::move(_items.back().view));
        _items.pop_back();
        taken.back()->Clear();
      }
    }
    return taken;
  }
  void PlaceAtHead(Item& view) {
    _reverseItems ? CarouselLayout::PlaceLast(view.Rect())
                  : CarouselLayout::PlaceFirst(view.Rect());
  }
  void PlaceAtTail(Item& view) {
    _reverseItems ? CarouselLayout::PlaceFirst(view.Rect())
                  : CarouselLayout::PlaceLast(view.Rect());
  }
  void HideExtra(std::unique_ptr<Item> view) {
    CarouselLayout::SetActive(view->Rect(), false);
    _extraItems.push_back(std::move(view));
  }

  std::list<Slot> _items;                          // live views in display order
  std::vector<std::unique_ptr<Item>> _extraItems;  // made but hidden; a stack
  float _containerSize = 0;
  float _spacing = 0;
  int _rowMultiplier = 1;
  bool _isHorizontal = false;
  bool _reverseItems = false;

 private:
  void InstallHandlers(bool isReversed) {
    _reverseItems = isReversed;
    CarouselScroller* scroller = _scroller.Get();
    if (!scroller) return;
    auto forward = [this] { return SwapForward(); };
    auto backward = [this] { return SwapBackward(); };
    if (isReversed) {
      scroller->SetSwapHandlers(backward, forward);
    } else {
      scroller->SetSwapHandlers(forward, backward);
    }
  }
  void RemoveHandlers() {
    if (CarouselScroller* scroller = _scroller.Get()) scroller->SetSwapHandlers(nullptr, nullptr);
  }
  // A view for the next step of a build: one put aside by Refresh, else a new one.
  std::unique_ptr<Item> Acquire() {
    if (!_spares.empty()) {
      std::unique_ptr<Item> view = std::move(_spares.back());
      _spares.pop_back();
      CarouselLayout::SetActive(view->Rect(), true);
      return view;
    }
    if (!_itemFactory) return nullptr;
    std::unique_ptr<Item> view = _itemFactory->Create(*_scroller->Content());
    if (view && _environmentInitializer) _environmentInitializer(*view);
    return view;
  }
  // Every view, the live ones cleared, waits to be reused by the next build.
  void RecycleLive() {
    for (auto& view : _extraItems) _spares.push_back(std::move(view));
    _extraItems.clear();
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
      it->view->Clear();
      _spares.push_back(std::move(it->view));
    }
    _items.clear();
  }
  void ReturnSpares() {
    while (!_spares.empty()) {
      HideExtra(std::move(_spares.back()));
      _spares.pop_back();
    }
  }
  void ShowAt(int index) {
    for (auto& slot : _items) {
      if (slot.index != index) continue;
      slot.view->Clear();
      slot.view->Init(DataAt(index));
    }
  }

  engine::Ref<CarouselScroller> _scroller;
  std::shared_ptr<ICarouselFactory<T>> _itemFactory;
  EnvironmentInitializer _environmentInitializer;
  std::optional<math::Vector2> _overrideSwapSize;
  int _extraItemsCount = 0;
  std::vector<T>* _data = nullptr;                   // a plain list, writable
  rx::ReactiveCollection<T>* _collection = nullptr;  // or a bound collection
  const std::vector<T>* _list = nullptr;             // what either reads as
  std::vector<std::unique_ptr<Item>> _spares;        // put aside by Refresh
  rx::DisposableBag _listBindings;
  bool _ownEdit = false;  // an insertion of the carousel's own, not to be followed
};

}  // namespace Tidewell::Gui::Carousel
