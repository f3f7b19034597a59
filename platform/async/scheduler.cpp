#include "async/scheduler.h"

#include <algorithm>
#include <stdexcept>

namespace async {

namespace {
Scheduler* g_main_scheduler = nullptr;
}

Scheduler::~Scheduler() {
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
  const std::size_t count = waiters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Waiter* w = waiters_[i];
    if (!w || !w->Ready()) continue;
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
  if (!g_main_scheduler) throw std::logic_error("async: no main scheduler is set");
  return *g_main_scheduler;
}

Scheduler* TryMainScheduler() {
  return g_main_scheduler;
}

void SetMainScheduler(Scheduler* scheduler) {
  g_main_scheduler = scheduler;
}

}  // namespace async
