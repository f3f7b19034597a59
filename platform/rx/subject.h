// rx/subject.h: a hot stream that the owner pushes values into.
// Subscribers get what is pushed after they subscribe; after completion or an error new
// subscribers are told at once.
#pragma once

#include <exception>
#include <memory>

#include "rx/observable.h"
#include "rx/subscriber_list.h"

namespace rx {

template <class T>
class Subject {
 public:
  Subject() : state_(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) const {
    auto state = state_;  // a handler may destroy this subject
    if (state->stopped) return;
    state->subscribers.ForEach([&](const Observer<T>& o) { o.Next(value); });
  }

  void OnError(std::exception_ptr error) const {
    auto state = state_;
    if (state->stopped) return;
    state->stopped = true;
    state->error = error;
    auto snapshot = state->subscribers.Snapshot();
    state->subscribers.Clear();
    if (snapshot)
      for (const auto& o : *snapshot) o->Error(error);
  }

  void OnCompleted() const {
    auto state = state_;
    if (state->stopped) return;
    state->stopped = true;
    auto snapshot = state->subscribers.Snapshot();
    state->subscribers.Clear();
    if (snapshot)
      for (const auto& o : *snapshot) o->Completed();
  }

  Disposable Subscribe(Observer<T> observer) const {
    return SubscribeTo(state_, std::move(observer));
  }
  template <class... Handlers>
  Disposable Subscribe(Handlers&&... handlers) const {
    return AsObservable().Subscribe(std::forward<Handlers>(handlers)...);
  }

  // The stream side, to hand out without the right to push.
  Observable<T> AsObservable() const {
    auto state = state_;
    return Observable<T>([state](Observer<T> o) { return SubscribeTo(state, std::move(o)); });
  }
  operator Observable<T>() const { return AsObservable(); }

  bool HasObservers() const { return !state_->subscribers.Empty(); }
  bool IsStopped() const { return state_->stopped; }

 private:
  struct State {
    detail::SubscriberList<T> subscribers;
    bool stopped = false;
    std::exception_ptr error;
  };

  static Disposable SubscribeTo(const std::shared_ptr<State>& state, Observer<T> observer) {
    if (state->stopped) {
      if (state->error) {
        observer.Error(state->error);
      } else {
        observer.Completed();
      }
      return Disposable();
    }
    auto node = state->subscribers.Add(std::move(observer));
    return detail::SubscriberList<T>::Unsubscriber(state, std::move(node), &State::subscribers);
  }

  std::shared_ptr<State> state_;
};

}  // namespace rx
