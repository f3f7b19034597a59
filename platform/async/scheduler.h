// async/scheduler.h: resumes coroutines waiting for frames, time or a condition.
// The engine calls RunResumptions() once per frame in the resumption phase (5), after the
// frame callbacks; tests do the same with a stepped clock.
#pragma once

#include <cstddef>
#include <vector>

#include "rx/clock.h"

namespace async {

// One suspended wait. The scheduler asks Ready() each resumption phase and then calls
// Resume(); on scheduler shutdown it calls Cancel(), which must resume with a cancellation.
class Waiter {
 public:
  virtual bool Ready() = 0;
  virtual void Resume() = 0;
  virtual void Cancel() = 0;

 protected:
  ~Waiter() = default;
};

class Scheduler {
 public:
  explicit Scheduler(const rx::Clock& clock) : clock_(clock) {}
  ~Scheduler();  // cancels the waits still pending, so their frames unwind and free
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  const rx::Clock& Clock() const { return clock_; }

  void Add(Waiter* waiter);     // waits from now on; checked from the next resumption phase
  void Remove(Waiter* waiter);  // stops waiting without resuming
  // Resumes, in the order they began, the waits that were pending when the call began and
  // are ready now. Waits added meanwhile are first checked on the next call.
  void RunResumptions();
  std::size_t PendingCount() const;

 private:
  const rx::Clock& clock_;
  std::vector<Waiter*> waiters_;  // null entries are removed waits, compacted after a pass
  bool running_ = false;
};

// The main scheduler is the newest one added that has not been removed (rx/instance_stack.h),
// so schedulers may end in any order.
Scheduler& MainScheduler();  // the scheduler awaitables use; throws when none is set
Scheduler* TryMainScheduler();
void AddMainScheduler(Scheduler& scheduler);           // becomes the main scheduler
void RemoveMainScheduler(const Scheduler& scheduler);  // wherever it is in the order

// Makes a scheduler the main scheduler for a scope.
class ScopedMainScheduler {
 public:
  explicit ScopedMainScheduler(Scheduler& s) : scheduler_(s) { AddMainScheduler(s); }
  ~ScopedMainScheduler() { RemoveMainScheduler(scheduler_); }
  ScopedMainScheduler(const ScopedMainScheduler&) = delete;
  ScopedMainScheduler& operator=(const ScopedMainScheduler&) = delete;

 private:
  Scheduler& scheduler_;
};

}  // namespace async
