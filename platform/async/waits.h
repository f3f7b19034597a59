// async/waits.h: awaitables for frames, time and conditions.
// Each resumes in the resumption phase (5) of the main scheduler's frame, or at once when it
// is already satisfied. With a cancelled token the await throws OperationCanceled instead,
// at once, and the code after it never runs.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

#include "async/cancellation.h"
#include "async/scheduler.h"
#include "rx/clock.h"

namespace async {

// Waits in the main scheduler until `ready` holds, checked once per resumption phase.
class ScheduledWait final : public Waiter {
 public:
  ScheduledWait(std::function<bool()> ready, CancellationToken token)
      : ScheduledWait(MainScheduler(), std::move(ready), std::move(token)) {}
  // A wait in `scheduler`; with `always_suspend` it waits for that scheduler's next pass
  // even when `ready` already holds.
  ScheduledWait(Scheduler& scheduler, std::function<bool()> ready, CancellationToken token,
                bool always_suspend = false)
      : scheduler_(&scheduler),
        ready_(std::move(ready)),
        token_(std::move(token)),
        always_suspend_(always_suspend) {}
  ScheduledWait(ScheduledWait&&) = default;
  // A frame destroyed while it waits (a stopped routine) must not stay in the scheduler.
  ~ScheduledWait() {
    registration_.Reset();  // its callback points at this wait
    if (handle_ && !finished_) scheduler_->Remove(this);
  }

  bool await_ready() {
    if (token_.IsCanceled()) {
      canceled_ = true;
      return true;
    }
    return !always_suspend_ && ready_();
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle_ = h;
    scheduler_->Add(this);
    registration_ = token_.Register([this] {
      scheduler_->Remove(this);
      Cancel();
    });
  }
  void await_resume() {
    registration_.Reset();
    if (canceled_) throw OperationCanceled();
  }

  bool Ready() override { return ready_(); }
  void Resume() override {
    finished_ = true;
    handle_.resume();
  }
  void Cancel() override {
    canceled_ = true;
    Resume();
  }

 private:
  Scheduler* scheduler_;
  std::function<bool()> ready_;
  CancellationToken token_;
  CancellationRegistration registration_;
  std::coroutine_handle<> handle_;
  bool canceled_ = false;
  bool finished_ = false;
  bool always_suspend_ = false;
};

// The next frame's resumption phase (never the current frame's).
ScheduledWait NextFrame(CancellationToken token = {});

// The resumption phase of the frame `count` frames after this one; 0 continues at once.
ScheduledWait Frames(int count, CancellationToken token = {});

// The first resumption phase at which `seconds` of the chosen time have passed; a duration
// of 0 or less continues at once. Scaled waits stand still while the time scale is 0.
ScheduledWait Delay(double seconds, rx::TimeKind kind = rx::TimeKind::Scaled,
                    CancellationToken token = {});
inline ScheduledWait Delay(double seconds, CancellationToken token) {
  return Delay(seconds, rx::TimeKind::Scaled, std::move(token));
}

// The first resumption phase at which `condition` holds; at once when it holds already.
ScheduledWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

}  // namespace async
