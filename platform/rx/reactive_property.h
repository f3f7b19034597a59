// rx/reactive_property.h: an observable value and its read-only view.
// Subscribing delivers the current value at once, then every change (compared with ==, when
// the type has it); SetValueAndForceNotify notifies even when the value is equal.
#pragma once

#include <concepts>
#include <memory>

#include "rx/observable.h"
#include "rx/subscriber_list.h"

namespace rx {

namespace detail {
template <class T>
struct PropertyState {
  T value;
  SubscriberList<T> subscribers;

  static Disposable Subscribe(const std::shared_ptr<PropertyState>& state, Observer<T> o) {
    // Register first, then replay, so that a handler that sets the value during the replay
    // is told of its own change like everyone else.
    auto node = state->subscribers.Add(std::move(o));
    auto handle = SubscriberList<T>::Unsubscriber(state, node, &PropertyState::subscribers);
    T current = state->value;
    node->Next(current);
    return handle;
  }

  void Notify() {
    // A copy: handlers may set the value again while others are still being told.
    T current = value;
    subscribers.ForEach([&](const Observer<T>& o) { o.Next(current); });
  }
};
}  // namespace detail

// The reading side of a property: value, subscription (current value first), stream.
// Copies are cheap and share the property they came from.
template <class T>
class ReadOnlyReactiveProperty {
 public:
  const T& Value() const { return state_->value; }

  Disposable Subscribe(Observer<T> o) const { return State::Subscribe(state_, std::move(o)); }
  template <class... Handlers>
  Disposable Subscribe(Handlers&&... handlers) const {
    return AsObservable().Subscribe(std::forward<Handlers>(handlers)...);
  }

  Observable<T> AsObservable() const {
    auto state = state_;
    return Observable<T>([state](Observer<T> o) { return State::Subscribe(state, std::move(o)); });
  }
  operator Observable<T>() const { return AsObservable(); }

  bool HasObservers() const { return !state_->subscribers.Empty(); }

 protected:
  using State = detail::PropertyState<T>;
  explicit ReadOnlyReactiveProperty(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// A property its owner sets. Not copyable: hand out AsReadOnly() views instead.
template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
  using State = detail::PropertyState<T>;

 public:
  ReactiveProperty() : ReadOnlyReactiveProperty<T>(std::make_shared<State>()) {}
  explicit ReactiveProperty(T initial) : ReactiveProperty() {
    this->state_->value = std::move(initial);
  }
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  // Stores the value and notifies when it differs from the current one.
  void SetValue(T value) {
    auto state = this->state_;
    if constexpr (std::equality_comparable<T>) {
      if (state->value == value) return;
    }
    state->value = std::move(value);
    state->Notify();
  }

  // Stores the value and notifies, equal or not.
  void SetValueAndForceNotify(T value) {
    auto state = this->state_;
    state->value = std::move(value);
    state->Notify();
  }

  // A view that reads and observes this property but cannot set it.
  ReadOnlyReactiveProperty<T> AsReadOnly() const { return ReadOnlyReactiveProperty<T>(*this); }
};

}  // namespace rx
