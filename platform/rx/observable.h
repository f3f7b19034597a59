// rx/observable.h: a cold stream (a subscribe function) and its operators.
// Subjects, properties, commands and collections hand these out; operators chain on them.
// Handler exceptions are not caught here: they reach whoever emitted the value.
#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "rx/clock.h"
#include "rx/disposable.h"
#include "rx/observer.h"

namespace rx {

// Raised by First() when its stream completes without a value.
class EmptySequenceError : public std::runtime_error {
 public:
  EmptySequenceError() : std::runtime_error("rx: sequence contains no elements") {}
};

namespace detail {
// An observer that forwards errors and completion to `down` and handles values with `next`.
template <class T, class U, class Next>
Observer<T> Relay(std::shared_ptr<const Observer<U>> down, Next next) {
  return Observer<T>{std::move(next), [down](std::exception_ptr e) { down->Error(e); },
                     [down] { down->Completed(); }};
}
}  // namespace detail

template <class T>
class Observable {
 public:
  using ValueType = T;
  using SubscribeFn = std::function<Disposable(Observer<T>)>;

  Observable() = default;  // a stream that never emits
  explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

  // Subscribes an observer; the handle ends the subscription.
  Disposable Subscribe(Observer<T> observer) const {
    if (!subscribe_) return Disposable();
    return subscribe_(std::move(observer));
  }

  // Subscribes a value handler taking the value, or nothing (handy for streams of Unit).
  template <class Next>
  requires(std::invocable<Next&, const T&> || std::invocable<Next&>) Disposable Subscribe(Next next)
  const { return Subscribe(Observer<T>{ValueHandler(std::move(next)), nullptr, nullptr}); }

  template <class Next>
  requires(std::invocable<Next&, const T&> || std::invocable<Next&>) Disposable
      Subscribe(Next next, std::function<void(std::exception_ptr)> on_error,
                std::function<void()> on_completed = nullptr)
  const {
    return Subscribe(
        Observer<T>{ValueHandler(std::move(next)), std::move(on_error), std::move(on_completed)});
  }

  // Values for which `pred` holds.
  template <class Pred>
  Observable<T> Where(Pred pred) const {
    auto source = *this;
    return Observable<T>([source, pred](Observer<T> o) {
      auto down = std::make_shared<const Observer<T>>(std::move(o));
      return source.Subscribe(detail::Relay<T>(down, [down, pred](const T& v) {
        if (pred(v)) down->Next(v);
      }));
    });
  }

  // Each value mapped through `f`.
  template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
  Observable<U> Select(F f) const {
    auto source = *this;
    return Observable<U>([source, f](Observer<U> o) {
      auto down = std::make_shared<const Observer<U>>(std::move(o));
      return source.Subscribe(detail::Relay<T>(down, [down, f](const T& v) { down->Next(f(v)); }));
    });
  }

  // Every value as a Unit-like value of type U (default-constructed).
  template <class U>
  Observable<U> As() const {
    return Select([](const T&) { return U{}; });
  }

  // All but the first `count` values.
  Observable<T> Skip(int count) const {
    auto source = *this;
    return Observable<T>([source, count](Observer<T> o) {
      auto down = std::make_shared<const Observer<T>>(std::move(o));
      auto left = std::make_shared<int>(count);
      return source.Subscribe(detail::Relay<T>(down, [down, left](const T& v) {
        if (*left > 0) {
          --*left;
          return;
        }
        down->Next(v);
      }));
    });
  }

  // The first `count` values, then completion.
  Observable<T> Take(int count) const { return Limit(count, false); }

  // The first value, then completion; EmptySequenceError if the stream completes first.
  Observable<T> First() const { return Limit(1, true); }

  // Values that differ from the one before them.
  Observable<T> DistinctUntilChanged() const {
    auto source = *this;
    return Observable<T>([source](Observer<T> o) {
      auto down = std::make_shared<const Observer<T>>(std::move(o));
      auto last = std::make_shared<std::optional<T>>();
      return source.Subscribe(detail::Relay<T>(down, [down, last](const T& v) {
        if (*last && **last == v) return;
        *last = v;
        down->Next(v);
      }));
    });
  }

  // A value, then nothing for `seconds` of the clock's time; the clock is read at each value.
  Observable<T> ThrottleFirst(double seconds, TimeKind kind = TimeKind::Scaled) const;

  // Each value (and the completion) `seconds` later, delivered in the frame phase.
  Observable<T> Delay(double seconds, TimeKind kind = TimeKind::Scaled) const;

 private:
  template <class Next>
  static std::function<void(const T&)> ValueHandler(Next next) {
    if constexpr (std::invocable<Next&, const T&>) {
      return std::function<void(const T&)>(std::move(next));
    } else {
      return [next = std::move(next)](const T&) mutable { next(); };
    }
  }

  Observable<T> Limit(int count, bool error_if_empty) const;

  SubscribeFn subscribe_;
};

// A stream made by `factory` anew for each subscriber (state per subscription).
template <class Factory>
auto Defer(Factory factory) -> std::invoke_result_t<Factory&> {
  using Result = std::invoke_result_t<Factory&>;
  using T = typename Result::ValueType;
  return Result([factory](Observer<T> o) mutable { return factory().Subscribe(std::move(o)); });
}

// A stream that delivers `value` and completes at once, on subscription.
template <class T>
Observable<T> Return(T value) {
  return Observable<T>([value](Observer<T> o) {
    o.Next(value);
    o.Completed();
    return Disposable();
  });
}

// A stream that completes at once.
template <class T>
Observable<T> Empty() {
  return Observable<T>([](Observer<T> o) {
    o.Completed();
    return Disposable();
  });
}

template <class T>
Observable<T> Observable<T>::Limit(int count, bool error_if_empty) const {
  auto source = *this;
  return Observable<T>([source, count, error_if_empty](Observer<T> o) -> Disposable {
    if (count <= 0) {
      o.Completed();
      return Disposable();
    }
    struct State {
      int left = 0;
      bool done = false;
    };
    auto state = std::make_shared<State>();
    state->left = count;
    auto down = std::make_shared<const Observer<T>>(std::move(o));
    // The handler ends its own upstream subscription when done. Subscription handles do
    // not own observers, so this is no ownership cycle.
    auto upstream_slot = std::make_shared<Disposable>();
    Disposable upstream =
        source.Subscribe(Observer<T>{[state, down, upstream_slot](const T& v) {
                                       // Locals: ending the upstream may free this handler while it
                                       // still runs.
                                       auto s = state;
                                       auto d = down;
                                       auto slot = upstream_slot;
                                       if (s->done) return;
                                       if (--s->left > 0) {
                                         d->Next(v);
                                         return;
                                       }
                                       s->done = true;
                                       d->Next(v);
                                       d->Completed();
                                       slot->Dispose();
                                     },
                                     [state, down](std::exception_ptr e) {
                                       if (state->done) return;
                                       state->done = true;
                                       down->Error(e);
                                     },
                                     [state, down, error_if_empty] {
                                       if (state->done) return;
                                       state->done = true;
                                       if (error_if_empty) {
                                         down->Error(std::make_exception_ptr(EmptySequenceError()));
                                       } else {
                                         down->Completed();
                                       }
                                     }});
    // A source that emitted during Subscribe has already finished this subscription.
    if (state->done) {
      upstream.Dispose();
      return Disposable();
    }
    *upstream_slot = std::move(upstream);
    return Disposable([state, upstream_slot] {
      state->done = true;
      upstream_slot->Dispose();
    });
  });
}

template <class T>
Observable<T> Observable<T>::ThrottleFirst(double seconds, TimeKind kind) const {
  auto source = *this;
  return Observable<T>([source, seconds, kind](Observer<T> o) {
    const Clock* clock = &MainClock();
    auto down = std::make_shared<const Observer<T>>(std::move(o));
    auto window_start = std::make_shared<std::optional<double>>();
    return source.Subscribe(
        detail::Relay<T>(down, [down, window_start, clock, seconds, kind](const T& v) {
          const double now = clock->Now(kind);
          if (*window_start && now < **window_start + seconds - kTimeEpsilon) return;
          *window_start = now;
          down->Next(v);
        }));
  });
}

template <class T>
Observable<T> Observable<T>::Delay(double seconds, TimeKind kind) const {
  auto source = *this;
  return Observable<T>([source, seconds, kind](Observer<T> o) {
    struct State {
      const Clock* clock = nullptr;
      std::deque<std::pair<double, std::optional<T>>> queue;  // nullopt: the completion
      Disposable ticker;
    };
    auto state = std::make_shared<State>();
    state->clock = &MainClock();
    auto down = std::make_shared<const Observer<T>>(std::move(o));
    std::weak_ptr<State> weak = state;
    state->ticker = state->clock->EveryFrame().Subscribe([weak, down, kind](std::int64_t) {
      auto s = weak.lock();
      if (!s) return;
      const double now = s->clock->Now(kind);
      while (!s->queue.empty() && now >= s->queue.front().first - kTimeEpsilon) {
        auto item = std::move(s->queue.front().second);
        s->queue.pop_front();
        if (item) {
          down->Next(*item);
        } else {
          down->Completed();
        }
      }
    });
    auto upstream = std::make_shared<Disposable>(source.Subscribe(
        Observer<T>{[state, seconds, kind](const T& v) {
                      state->queue.emplace_back(state->clock->Now(kind) + seconds, v);
                    },
                    [down](std::exception_ptr e) { down->Error(e); },
                    [state, seconds, kind] {
                      state->queue.emplace_back(state->clock->Now(kind) + seconds, std::nullopt);
                    }}));
    return Disposable([state, upstream] {
      state->queue.clear();
      state->ticker.Dispose();
      upstream->Dispose();
    });
  });
}

}  // namespace rx
