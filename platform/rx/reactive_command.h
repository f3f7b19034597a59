// rx/reactive_command.h: an observable trigger, with or without an argument.
// Execute reaches the current subscribers only: nothing is replayed to later ones.
#pragma once

#include "rx/subject.h"
#include "rx/unit.h"

namespace rx {

template <class T = Unit>
class ReactiveCommand {
 public:
  void Execute(const T& value) const { subject_.OnNext(value); }
  void Execute() const requires std::same_as<T, Unit> { subject_.OnNext(Unit{}); }

  Disposable Subscribe(Observer<T> o) const { return subject_.Subscribe(std::move(o)); }
  template <class... Handlers>
  Disposable Subscribe(Handlers&&... handlers) const {
    return AsObservable().Subscribe(std::forward<Handlers>(handlers)...);
  }
  Observable<T> AsObservable() const { return subject_.AsObservable(); }
  operator Observable<T>() const { return AsObservable(); }
  bool HasObservers() const { return subject_.HasObservers(); }

 private:
  Subject<T> subject_;
};

}  // namespace rx
