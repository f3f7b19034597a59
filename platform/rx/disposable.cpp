#include "rx/disposable.h"

namespace rx {

Disposable& Disposable::operator=(Disposable&& other) noexcept {
  if (this != &other) {
    // A live handle that is given a new subscription ends the old one: it is never leaked.
    Dispose();
    action_ = std::move(other.action_);
    other.action_ = nullptr;
  }
  return *this;
}

void Disposable::Dispose() {
  if (!action_) return;
  // Take the action out first so a re-entrant Dispose from inside it does nothing.
  auto action = std::move(action_);
  action_ = nullptr;
  action();
}

DisposableBag::DisposableBag(DisposableBag&& other) noexcept
    : items_(std::move(other.items_)), disposed_(other.disposed_) {
  other.items_.clear();
}

DisposableBag& DisposableBag::operator=(DisposableBag&& other) noexcept {
  if (this != &other) {
    Dispose();
    items_ = std::move(other.items_);
    disposed_ = other.disposed_;
    other.items_.clear();
  }
  return *this;
}

void DisposableBag::Add(Disposable d) {
  if (disposed_) {
    d.Dispose();
    return;
  }
  items_.push_back(std::move(d));
}

void DisposableBag::Add(DisposableBag&& bag) {
  auto held = std::make_shared<DisposableBag>(std::move(bag));
  Add(Disposable([held] { held->Dispose(); }));
}

void DisposableBag::Clear() {
  // Entries may add to or clear this bag while they are disposed: work on a detached list,
  // and repeat for anything added meanwhile.
  while (!items_.empty()) {
    std::vector<Disposable> items;
    items.swap(items_);
    for (auto& d : items) d.Dispose();
  }
}

void DisposableBag::Dispose() {
  disposed_ = true;
  Clear();
}

}  // namespace rx
