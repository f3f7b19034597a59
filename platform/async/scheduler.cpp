/*
 * Holds suspended waits as raw pointers and resumes the ready ones in list order, one pass per
 * call. A stack of schedulers sits beside it, whose top is the main one. A wait leaves the list
 * before it is resumed or cancelled, since resuming may destroy it.
 */
#include "async/scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "rx/instance_stack.h"

namespace async {

namespace {
rx::InstanceStack<Scheduler>& Schedulers() {
  static rx::InstanceStack<Scheduler> schedulers;
  return schedulers;
}
}  // namespace

Scheduler::~Scheduler() {
  // Done first, so coroutines unwound below no longer get this scheduler from MainScheduler().
  RemoveMainScheduler(*this);
  while (!waiters_.empty()) {
    Waiter* w = waiters_.front();
    waiters_.erase(waiters_.begin());
    if (w) w->Cancel();
  }
}

void Scheduler::Add(Waiter* waiter) {
  waiters_.push_back(waiter);
}

void Scheduler::Remove(Waiter* waiter) {
  auto it = std::find(waiters_.begin(), waiters_.end(), waiter);
  if (it == waiters_.end()) return;
  if (running_) {
    *it = nullptr;  // the pass in progress indexes this list
  } else {
    waiters_.erase(it);
  }
}

void Scheduler::RunResumptions() {
  if (running_) return;
  running_ = true;
  // With three entries the pass covers indexes 0 to 2; a wait added meanwhile lands at 3 and is
  // left for the next call.
  const std::size_t count = waiters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Waiter* w = waiters_[i];
    if (!w || !w->Ready()) continue;
    // The slot is cleared rather than erased, which keeps the later indexes valid.
    waiters_[i] = nullptr;
    w->Resume();
  }
  waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), nullptr), waiters_.end());
  running_ = false;
}

std::size_t Scheduler::PendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(waiters_.begin(), waiters_.end(), [](Waiter* w) { return w != nullptr; }));
}

Scheduler& MainScheduler() {
  Scheduler* scheduler = Schedulers().Top();
  if (!scheduler) throw std::logic_error("async: no main scheduler is set");
  return *scheduler;
}

Scheduler* TryMainScheduler() {
  return Schedulers().Top();
}

void AddMainScheduler(Scheduler& scheduler) {
  Schedulers().Push(&scheduler);
}

void RemoveMainScheduler(const Scheduler& scheduler) {
  Schedulers().Remove(&scheduler);
}

}  // namespace async
