/*
 * Keeps started coroutines in a runner's list from Start() until they finish or are stopped, and
 * builds the waits that bring them back in a later engine phase. Handles hold only an id and a
 * weak link to the runner, so they own no frame. A frame is freed by its final suspend, by End()
 * when it is waiting, or at its next wait when it was stopped while running.
 */
#include "engine/routine.h"

#include <algorithm>

#include "async/unhandled_error.h"
#include "engine/engine.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // A nested routine hands over to the routine awaiting it, which owns its frame.
  if (p.continuation) return p.continuation;
  async::ReportUnhandledError(p.error);
  // End() clears the runner of a stopped routine, so one that reaches its end after a stop is only
  // freed here.
  if (p.runner) p.runner->Finished(p.id);
  h.destroy();
  return std::noop_coroutine();
}

namespace {
// Process-wide, so that a handle never names a routine of another runner.
std::uint64_t g_next_routine_id = 1;
}  // namespace

RoutineHandle& RoutineHandle::operator=(RoutineHandle&& other) noexcept {
  if (this != &other) {
    Stop();
    runner_ = std::move(other.runner_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

bool RoutineHandle::IsRunning() const {
  auto runner = runner_.lock();
  return runner && *runner && (*runner)->IsRunning(*this);
}

void RoutineHandle::Stop() {
  auto runner = runner_.lock();
  // The handle is emptied before the stop, because freeing the frame runs destructors that may
  // reach this handle again.
  const std::uint64_t id = std::exchange(id_, 0);
  runner_.reset();
  if (runner && *runner && id != 0) (*runner)->StopId(id);
}

RoutineRunner::~RoutineRunner() {
  StopAll();
  *self_ = nullptr;
}

RoutineHandle RoutineRunner::Start(Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint64_t id = g_next_routine_id++;
  auto& p = h.promise();
  p.runner = this;
  p.id = id;
  // The entry must be listed before the resume: the routine may finish or be stopped during it,
  // and both look the entry up by id. The handle returned may therefore name a routine that has
  // already ended.
  entries_.push_back({id, h});
  // While this is false, End() only sets a flag instead of destroying a frame that is executing.
  p.suspended = false;
  h.resume();
  return RoutineHandle(self_, id);
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  auto runner = handle.runner_.lock();
  if (!runner || *runner != this) return;
  StopId(handle.id_);
}

bool RoutineRunner::IsRunning(const RoutineHandle& handle) const {
  auto runner = handle.runner_.lock();
  if (!runner || *runner != this) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id_; });
}

void RoutineRunner::StopId(std::uint64_t id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return;
  Routine::Handle h = it->handle;
  // Erased before End(), whose destructors may change entries_ and invalidate the iterator.
  entries_.erase(it);
  End(h);
}

void RoutineRunner::StopAll() {
  // Ending a routine runs destructors that may start or stop others: work on a detached list.
  while (!entries_.empty()) {
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) End(e.handle);
  }
}

void RoutineRunner::Finished(std::uint64_t id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  if (it != entries_.end()) entries_.erase(it);
}

void RoutineRunner::End(Routine::Handle h) {
  auto& p = h.promise();
  p.runner = nullptr;
  if (p.suspended) {
    h.destroy();
  } else {
    p.stop_requested = true;  // running now: freed at its next wait or at its end
  }
}

namespace {
async::Scheduler& Resumptions() {
  return Engine::Current().Resumptions();
}
}  // namespace

async::ScheduledWait NextFrame() {
  return Frames(1);
}

async::ScheduledWait Frames(int count) {
  const Engine* e = &Engine::Current();
  // At frame 100, Frames(3) is due from frame 103 on; a count of 0 or less is due at the first
  // check.
  const std::int64_t due = e->FrameCount() + count;
  return async::ScheduledWait(Resumptions(), [e, due] { return e->FrameCount() >= due; }, {});
}

async::ScheduledWait WaitSeconds(double seconds) {
  const Engine* e = &Engine::Current();
  const double due = e->Time() + seconds;
  // The tolerance accepts a clock that rounding leaves just short of the due time.
  return async::ScheduledWait(Resumptions(),
                              [e, due] { return e->Time() >= due - rx::kTimeEpsilon; }, {});
}

async::ScheduledWait WaitRealSeconds(double seconds) {
  const Engine* e = &Engine::Current();
  const double due = e->UnscaledTime() + seconds;
  return async::ScheduledWait(Resumptions(),
                              [e, due] { return e->UnscaledTime() >= due - rx::kTimeEpsilon; }, {});
}

async::ScheduledWait WaitUntil(std::function<bool()> condition) {
  return async::ScheduledWait(Resumptions(), std::move(condition), {});
}

async::ScheduledWait WaitEndOfFrame() {
  // The condition is always true, since the queue chosen decides when the wait resumes.
  return async::ScheduledWait(
      Engine::Current().EndOfFrameWaits(), [] { return true; }, {}, true);
}

async::ScheduledWait WaitPhysicsStep() {
  return async::ScheduledWait(
      Engine::Current().PhysicsStepWaits(), [] { return true; }, {}, true);
}

}  // namespace engine
