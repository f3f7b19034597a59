// rx/disposable.h: subscription handles and the bags that end them together.
// Owned by platform/rx; every module that subscribes to a stream holds one of these.
//
// The handle rule, for every handle-like type of the tree (subscriptions, phase hooks,
// overlay passes, event listeners, cancellation registrations, routine and timer handles):
// - A handle is move-only and ends what it holds at most once.
// - It ends what it holds only when it is disposed (Dispose, or the type's Reset/Stop), when
//   the bag holding it is cleared, disposed or destroyed, or when another handle is moved
//   onto it: a live handle that is overwritten ends what it held first, never leaks it.
// - Dropping a handle (destroying it undisposed) leaves what it holds running. An object whose
//   callbacks capture `this` therefore keeps its handles in a DisposableBag member (which ends
//   them when the object dies), disposes them in its destructor, or ties them to its own life
//   where the source offers that (the engine's phase hooks of a component).
// - Ending a handle is safe whichever side died first: a handle whose source is gone does
//   nothing, and a source that dies drops what its handles pointed at.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace rx {

// A move-only handle whose Dispose() runs its action once. Dropping the handle without
// disposing keeps the subscription alive: lifetimes end through Dispose or a bag.
// Move-assigning onto a live handle disposes what it held first.
class Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::function<void()> action) : action_(std::move(action)) {}
  Disposable(Disposable&& other) noexcept : action_(std::move(other.action_)) {
    other.action_ = nullptr;
  }
  Disposable& operator=(Disposable&& other) noexcept;
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;

  void Dispose();                               // runs the action once; later calls do nothing
  bool IsDisposed() const { return !action_; }  // true once disposed, or when empty
  static Disposable Empty() { return Disposable(); }  // a handle with nothing to end

 private:
  std::function<void()> action_;
};

// A list of disposables ended together. Clear() ends them and keeps the bag usable;
// Dispose() ends them and ends at once anything added later. The destructor disposes.
class DisposableBag {
 public:
  DisposableBag() = default;
  ~DisposableBag() { Dispose(); }
  DisposableBag(DisposableBag&& other) noexcept;
  DisposableBag& operator=(DisposableBag&& other) noexcept;
  DisposableBag(const DisposableBag&) = delete;
  DisposableBag& operator=(const DisposableBag&) = delete;

  void Add(Disposable d);         // holds d, or disposes it at once after Dispose()
  void Add(DisposableBag&& bag);  // holds a whole bag as one entry
  void Add(std::function<void()> action) { Add(Disposable(std::move(action))); }
  void Clear();    // disposes every entry; the bag stays usable
  void Dispose();  // Clear(), and later additions are disposed at once
  bool IsDisposed() const { return disposed_; }
  std::size_t Count() const { return items_.size(); }

 private:
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

// Adds a disposable to a bag, for chaining at the end of a subscription expression.
inline void AddTo(Disposable d, DisposableBag& bag) {
  bag.Add(std::move(d));
}

}  // namespace rx
