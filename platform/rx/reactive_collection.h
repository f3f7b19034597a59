// rx/reactive_collection.h: an observable list. Each change is published on its own stream
// after the list has changed: add, remove, replace, reset (clear) and the new count.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "rx/subject.h"
#include "rx/unit.h"

namespace rx {

// Published after an insertion. `index` is where the element now stands: inserting x at 1 in [a,
// b] gives index 1 and the list [a, x, b].
template <class T>
struct CollectionAddEvent {
  std::size_t index;
  T value;
};

// `index` is the position the element held before it left. When handlers run, that slot already
// belongs to the next element or lies past the end.
template <class T>
struct CollectionRemoveEvent {
  std::size_t index;
  T value;
};

template <class T>
struct CollectionReplaceEvent {
  std::size_t index;
  T old_value;
  T new_value;
};

template <class T>
class ReactiveCollection {
 public:
  ReactiveCollection() = default;
  explicit ReactiveCollection(std::vector<T> items) : items_(std::move(items)) {}
  ReactiveCollection(const ReactiveCollection&) = delete;
  ReactiveCollection& operator=(const ReactiveCollection&) = delete;

  std::size_t Count() const { return items_.size(); }
  // Goes through at(), so an index outside the list throws std::out_of_range.
  const T& operator[](std::size_t index) const { return items_.at(index); }
  const std::vector<T>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void Add(T value) { Insert(items_.size(), std::move(value)); }

  // An index equal to the size is accepted and appends, which is how Add uses it; anything larger
  // throws before the list or a stream is touched.
  void Insert(std::size_t index, T value) {
    if (index > items_.size()) throw std::out_of_range("ReactiveCollection::Insert");
    // The list takes a copy because `value` is still needed for the event, which then moves it.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), value);
    add_.OnNext(CollectionAddEvent<T>{index, std::move(value)});
    // The size is read after the add handlers have run, so it includes changes they made to the
    // list.
    count_.OnNext(items_.size());
  }

  void RemoveAt(std::size_t index) {
    if (index >= items_.size()) throw std::out_of_range("ReactiveCollection::RemoveAt");
    // Moved out first: erase destroys or overwrites this slot, and the event needs the value
    // afterwards.
    T value = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    remove_.OnNext(CollectionRemoveEvent<T>{index, std::move(value)});
    count_.OnNext(items_.size());
  }

  // Removes the first element equal to `value`; false when there is none.
  bool Remove(const T& value) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == value) {
        // Handlers run inside RemoveAt and may change the list, so the loop returns at once
        // instead of going on with `i`.
        RemoveAt(i);
        return true;
      }
    }
    return false;
  }

  // Replaces the element at `index`; no event when the new value equals the old one.
  void Set(std::size_t index, T value) {
    if (index >= items_.size()) throw std::out_of_range("ReactiveCollection::Set");
    // A type without == skips this test, so each Set on it publishes a replacement.
    if constexpr (std::equality_comparable<T>) {
      if (items_[index] == value) return;
    }
    T old_value = std::move(items_[index]);
    items_[index] = value;
    replace_.OnNext(CollectionReplaceEvent<T>{index, std::move(old_value), std::move(value)});
  }

  void Clear() {
    // Taken before clear() empties the list. Clearing an empty list still publishes a reset, but
    // no count, since that stayed 0.
    const bool had_items = !items_.empty();
    items_.clear();
    reset_.OnNext(Unit{});
    if (had_items) count_.OnNext(0);
  }

  Observable<CollectionAddEvent<T>> ObserveAdd() const { return add_.AsObservable(); }
  Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return remove_.AsObservable(); }
  Observable<CollectionReplaceEvent<T>> ObserveReplace() const { return replace_.AsObservable(); }
  Observable<Unit> ObserveReset() const { return reset_.AsObservable(); }
  Observable<std::size_t> ObserveCountChanged() const { return count_.AsObservable(); }

 private:
  std::vector<T> items_;
  Subject<CollectionAddEvent<T>> add_;
  Subject<CollectionRemoveEvent<T>> remove_;
  Subject<CollectionReplaceEvent<T>> replace_;
  Subject<Unit> reset_;
  Subject<std::size_t> count_;
};

}  // namespace rx
