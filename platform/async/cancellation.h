// async/cancellation.h: cancellation sources and the tokens that awaitables watch.
// A token bound to a disposable bag is cancelled when the bag is cleared or disposed, so a
// wait owned by an object ends with the object's subscriptions.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "rx/disposable.h"

namespace async {

// Thrown at the await of a cancelled wait; it unwinds the coroutine and is never reported.
class OperationCanceled : public std::exception {
 public:
  const char* what() const noexcept override { return "async: operation canceled"; }
};

namespace detail {
struct CancellationState {
  bool canceled = false;
  std::uint64_t next_id = 1;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

// The handle of a registered callback (the handle rule of rx/disposable.h): Reset() removes
// the callback; moving another registration onto a live one removes the old callback first;
// dropping it undisposed leaves the callback registered until the token is cancelled or its
// source ends. Awaiters whose callback points at themselves reset it in their destructor.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept
      : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() = default;

  void Reset();                // removes the callback, if still there
  void Dispose() { Reset(); }  // the same, under the rule's name
  bool IsRegistered() const;   // the callback waits for a cancellation

 private:
  std::weak_ptr<detail::CancellationState> state_;
  std::uint64_t id_ = 0;
};

// The watching side. A default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
      : state_(std::move(state)) {}

  bool IsCanceled() const { return state_ && state_->canceled; }
  bool CanBeCanceled() const { return state_ != nullptr; }
  void ThrowIfCanceled() const {
    if (IsCanceled()) throw OperationCanceled();
  }
  // Calls `callback` once on cancellation (at once if already cancelled, with an empty
  // registration). The registration removes the callback when it ends first.
  CancellationRegistration Register(std::function<void()> callback) const;

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

// The cancelling side.
class CancellationSource {
 public:
  CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCanceled() const { return state_->canceled; }
  void Cancel() const;  // runs every registered callback once, in registration order

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

// A token cancelled when `bag` is cleared or disposed (at once if the bag is disposed).
CancellationToken CancelWith(rx::DisposableBag& bag);

}  // namespace async
