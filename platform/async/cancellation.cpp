/*
 * Sources, tokens and registrations meet in one shared state: a canceled flag and a list of
 * callbacks under ids. Registering appends to that list, resetting erases by id, and cancelling
 * sets the flag and runs the list once. Registrations hold the state weakly, so they do not keep
 * it alive.
 */
#include "async/cancellation.h"

namespace async {

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // Without this the old callback would stay registered with no handle left to remove it.
    Reset();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void CancellationRegistration::Reset() {
  if (auto state = state_.lock()) {
    auto& callbacks = state->callbacks;
    for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
      if (it->first == id_) {
        callbacks.erase(it);
        break;
      }
    }
  }
  state_.reset();
  id_ = 0;
}

bool CancellationRegistration::IsRegistered() const {
  auto state = state_.lock();
  if (!state || id_ == 0) return false;
  for (const auto& [id, callback] : state->callbacks)
    if (id == id_) return true;
  return false;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  if (state_->canceled) {
    callback();
    return {};
  }
  const auto id = state_->next_id++;
  state_->callbacks.emplace_back(id, std::move(callback));
  return CancellationRegistration(state_, id);
}

void CancellationSource::Cancel() const {
  // A callback may destroy the source, so this copy keeps the state alive.
  auto state = state_;
  if (state->canceled) return;
  // Set before the callbacks run, so a nested Cancel returns early.
  state->canceled = true;
  // Callbacks resume coroutines that unregister and may register again: run a detached list.
  auto callbacks = std::move(state->callbacks);
  state->callbacks.clear();
  for (auto& [id, callback] : callbacks) callback();
}

CancellationToken CancelWith(rx::DisposableBag& bag) {
  CancellationSource source;
  bag.Add([source] { source.Cancel(); });
  return source.Token();
}

}  // namespace async
