// frame/container.h: the type-keyed registry of contracts. A manager registers its contract
// under the contract's type; consumers look it up by type, synchronously (Resolve) or by
// waiting for it (ResolveAsync, ResolveStream). The game's two containers are App::Common()
// (frame/app.h) and Modules::All() (frame/modules.h).
//
// Everything runs on the main thread. A registration serves every matching waiter inside the
// Register call.
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "async/first_value.h"  // co_await on ResolveAsync
#include "frame/contract.h"
#include "rx/disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"

namespace Quenby::Common {

class Container {
 public:
  Container();
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // Registers the contract under its runtime type. A null contract is an ArgumentNullError
  // ("contract"); otherwise as the two-argument form.
  rx::Disposable Register(std::shared_ptr<Contract<>> contract);

  // Registers the contract under the key `type` and publishes it to the waiters. A key that
  // is taken, or a contract already registered under any key, is an InvalidOperationError
  // "Current type <type> of contract is exists in container" and changes nothing. A null
  // contract or type is an ArgumentNullError. The returned handle holds the registration:
  // disposing it (or the bag it was added to) removes this registration, and never one made
  // later under the same key. A handle that is dropped without being disposed leaves the
  // contract registered until the container is disposed: managers that never unregister
  // simply do not keep it.
  rx::Disposable Register(std::shared_ptr<Contract<>> contract, const std::type_info* type);

  // Removes the entry of the key, if any. The contract is not disposed and nobody is told.
  void Unregister(const std::type_info& type);

  // The contract registered under the key T itself (not a base or derived type), or null.
  // A contract of another type registered under T's key throws std::bad_cast.
  template <class T>
  std::shared_ptr<T> Resolve() const {
    auto it = state_->contracts.find(std::type_index(typeid(T)));
    if (it == state_->contracts.end()) return nullptr;
    return Cast<T>(it->second.contract);
  }

  // One contract of type T, then completion. When the key T is registered at subscription,
  // it is delivered at once inside Subscribe; otherwise the first contract registered later
  // that is a T (a subclass counts, whatever its key) is delivered. co_await it to wait.
  template <class T>
  rx::Observable<std::shared_ptr<T>> ResolveAsync() const {
    auto state = state_;
    return rx::Observable<std::shared_ptr<T>>(
        [state](rx::Observer<std::shared_ptr<T>> observer) -> rx::Disposable {
          auto it = state->contracts.find(std::type_index(typeid(T)));
          if (it != state->contracts.end()) {
            std::shared_ptr<T> contract;
            try {
              contract = Cast<T>(it->second.contract);
            } catch (...) {
              observer.Error(std::current_exception());
              return rx::Disposable();
            }
            observer.Next(contract);
            observer.Completed();
            return rx::Disposable();
          }
          return InstancesOf<T>(*state).First().Subscribe(std::move(observer));
        });
  }

  // The contract under the key T, if any, then every contract registered later that is a T,
  // including the same one registered again. Never completes; unregistrations are not told.
  template <class T>
  rx::Observable<std::shared_ptr<T>> ResolveStream() const {
    auto state = state_;
    return rx::Observable<std::shared_ptr<T>>(
        [state](rx::Observer<std::shared_ptr<T>> observer) -> rx::Disposable {
          auto it = state->contracts.find(std::type_index(typeid(T)));
          std::shared_ptr<Contract<>> current =
              it != state->contracts.end() ? it->second.contract : nullptr;
          // Listening starts first, so a registration made by the subscriber while it handles
          // the current contract is not missed.
          auto shared_observer = std::make_shared<rx::Observer<std::shared_ptr<T>>>(observer);
          rx::Disposable later = InstancesOf<T>(*state).Subscribe(rx::Observer<std::shared_ptr<T>>{
              [shared_observer](const std::shared_ptr<T>& c) { shared_observer->Next(c); },
              [shared_observer](std::exception_ptr e) { shared_observer->Error(e); }, nullptr});
          if (current) {
            std::shared_ptr<T> contract;
            try {
              contract = Cast<T>(current);
            } catch (...) {
              later.Dispose();
              shared_observer->Error(std::current_exception());
              return rx::Disposable();
            }
            shared_observer->Next(contract);
          }
          return later;
        });
  }

  // Empties the map. Contracts are not disposed; waiters keep waiting; the container stays
  // usable.
  void Dispose();

 private:
  struct Entry {
    std::shared_ptr<Contract<>> contract;
    std::uint64_t registration = 0;  // which Register call made the entry
  };
  struct State {
    std::unordered_map<std::type_index, Entry> contracts;
    rx::Subject<std::shared_ptr<Contract<>>> _newContract;  // every registration; never ends
    std::uint64_t next_registration = 1;
  };

  template <class T>
  static std::shared_ptr<T> Cast(const std::shared_ptr<Contract<>>& contract) {
    if (!contract) return nullptr;
    auto cast = std::dynamic_pointer_cast<T>(contract);
    if (!cast) throw std::bad_cast();
    return cast;
  }

  // Contracts published from now on that are instances of T.
  template <class T>
  static rx::Observable<std::shared_ptr<T>> InstancesOf(const State& state) {
    return state._newContract.AsObservable()
        .Select(
            [](const std::shared_ptr<Contract<>>& c) { return std::dynamic_pointer_cast<T>(c); })
        .Where([](const std::shared_ptr<T>& c) { return c != nullptr; });
  }

  std::shared_ptr<State> state_;
};

}  // namespace Quenby::Common
