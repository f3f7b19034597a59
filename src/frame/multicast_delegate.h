// frame/multicast_delegate.h: an ordered list of delegates called together, the event type of
// the task queue and the broadcaster. Adding appends; removing takes out the last equal
// delegate. A call works on the list as it was when the call began.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "frame/delegate.h"

namespace Tidewell::Common {

template <class Signature>
class MulticastDelegate;

template <class... Args>
class MulticastDelegate<void(Args...)> {
 public:
  using DelegateType = Delegate<void(Args...)>;

  // Appends a delegate (an empty one is ignored); the same delegate twice is called twice.
  void Add(DelegateType handler) {
    if (!handler) return;
    Mutable().push_back(std::move(handler));
  }

  // Removes the last delegate equal to `handler`; no equal one changes nothing.
  void Remove(const DelegateType& handler) {
    if (!list_) return;
    auto it = std::find(list_->rbegin(), list_->rend(), handler);
    if (it == list_->rend()) return;
    const auto index = static_cast<std::size_t>(std::distance(it, list_->rend()) - 1);
    auto& list = Mutable();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }

  MulticastDelegate& operator+=(DelegateType handler) {
    Add(std::move(handler));
    return *this;
  }
  MulticastDelegate& operator-=(const DelegateType& handler) {
    Remove(handler);
    return *this;
  }

  // Calls every delegate in order. A delegate that throws ends the call; the error propagates.
  void operator()(Args... args) const {
    auto snapshot = list_;  // delegates may change this list, or destroy its owner
    if (!snapshot) return;
    for (const auto& handler : *snapshot) handler(args...);
  }

  void Clear() { list_.reset(); }  // removes every delegate
  std::size_t Count() const { return list_ ? list_->size() : 0; }
  bool IsEmpty() const { return Count() == 0; }
  bool Contains(const DelegateType& handler) const {
    return list_ && std::find(list_->begin(), list_->end(), handler) != list_->end();
  }
  // The delegates in call order (a copy).
  std::vector<DelegateType> GetInvocationList() const {
    return list_ ? *list_ : std::vector<DelegateType>();
  }

 private:
  // Copy on write: a call in progress keeps iterating its own snapshot.
  std::vector<DelegateType>& Mutable() {
    if (!list_) {
      list_ = std::make_shared<std::vector<DelegateType>>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<std::vector<DelegateType>>(*list_);
    }
    return *list_;
  }

  std::shared_ptr<std::vector<DelegateType>> list_;
};

}  // namespace Tidewell::Common
