// engine/routine.h: routines, the coroutines that behaviours run over several frames.
//
// A routine is a coroutine returning engine::Routine, started by Behaviour::StartRoutine or
// the shared runner (Engine::Routines()). It runs at once to its first wait. It may await
// the waits below, async waits and tasks, streams, and other routines (which then run as
// part of it). Stopping a routine, from anywhere including from inside itself, ends it
// without resuming it: its frame is freed at once, or at its next wait if it is running.
//
// Where each wait resumes (frame phases of engine/engine.h):
// - NextFrame, Frames(n), WaitSeconds, WaitRealSeconds, WaitUntil: the resumption phase (5).
// - WaitPhysicsStep: the next fixed physics step (phase 2), before the simulation.
// - WaitEndOfFrame: the end-of-frame phase (8) of this frame.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "async/waits.h"

namespace engine {

class RoutineRunner;

namespace detail {
// The awaiter an awaitable gives: its member or free operator co_await, or itself.
template <class A>
decltype(auto) GetAwaiter(A&& a) {
  if constexpr (requires { std::forward<A>(a).operator co_await(); }) {
    return std::forward<A>(a).operator co_await();
  } else if constexpr (requires { operator co_await(std::forward<A>(a)); }) {
    return operator co_await(std::forward<A>(a));
  } else {
    return std::forward<A>(a);
  }
}
}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    promise_type* root = this;             // the outermost routine of a nested chain
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    RoutineRunner* runner = nullptr;       // set on the root while a runner owns it
    std::uint64_t id = 0;
    bool suspended = true;        // the chain is at a wait, not running
    bool stop_requested = false;  // stopped while running: free at the next wait
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    // Every await passes through here so the chain knows when it runs and when it waits.
    template <class A>
    auto await_transform(A&& awaitable);
    auto await_transform(Routine&& child);
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() { return std::exchange(handle_, {}); }
  Handle handle_;
};

// Names a started routine, to stop it; empty when nothing was started. It follows the handle
// rule of rx/disposable.h: the routine belongs to its runner (the behaviour), so dropping the
// handle leaves it running; Stop() ends it; moving another handle onto one whose routine still
// runs stops that routine first. A handle outliving its runner does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineHandle&& other) noexcept
      : runner_(std::move(other.runner_)), id_(std::exchange(other.id_, 0)) {}
  RoutineHandle& operator=(RoutineHandle&& other) noexcept;
  RoutineHandle(const RoutineHandle&) = delete;
  RoutineHandle& operator=(const RoutineHandle&) = delete;
  ~RoutineHandle() = default;

  explicit operator bool() const { return id_ != 0; }  // names a started routine
  bool IsRunning() const;                              // its runner lives and still runs it
  void Stop();  // stops the routine if it still runs; the handle becomes empty
  void Dispose() { Stop(); }
  std::uint64_t Id() const { return id_; }  // unique for the process; 0 when empty

 private:
  friend class RoutineRunner;
  RoutineHandle(std::weak_ptr<RoutineRunner*> runner, std::uint64_t id)
      : runner_(std::move(runner)), id_(id) {}

  std::weak_ptr<RoutineRunner*> runner_;
  std::uint64_t id_ = 0;
};

// Owns running routines: a behaviour has one; the engine has a shared one.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineHandle Start(Routine routine);    // runs it to its first wait
  void Stop(const RoutineHandle& handle);  // a handle of another runner changes nothing
  void StopAll();
  bool IsRunning(const RoutineHandle& handle) const;
  std::size_t Count() const { return entries_.size(); }

 private:
  friend struct Routine::promise_type;
  friend class RoutineHandle;
  struct Entry {
    std::uint64_t id;
    Routine::Handle handle;
  };
  void Finished(std::uint64_t id);
  void StopId(std::uint64_t id);
  static void End(Routine::Handle handle);

  std::vector<Entry> entries_;
  // What handles watch: points at this runner while it lives.
  std::shared_ptr<RoutineRunner*> self_ = std::make_shared<RoutineRunner*>(this);
};

namespace detail {

// Marks the chain suspended around an inner awaiter, and frees a stopped chain instead of
// letting it wait.
template <class Inner>
struct TrackedAwaiter {
  Inner inner;
  Routine::promise_type* promise;

  bool await_ready() { return !promise->root->stop_requested && inner.await_ready(); }

  std::coroutine_handle<> await_suspend(Routine::Handle h) {
    Routine::promise_type* root = promise->root;
    root->suspended = true;
    if (root->stop_requested) {
      // Nobody owns a stopped chain any more: free it (the root frame owns the nested ones).
      Routine::Handle::from_promise(*root).destroy();
      return std::noop_coroutine();
    }
    using R = decltype(inner.await_suspend(h));
    if constexpr (std::is_void_v<R>) {
      inner.await_suspend(h);
      return std::noop_coroutine();
    } else if constexpr (std::is_same_v<R, bool>) {
      if (inner.await_suspend(h)) return std::noop_coroutine();
      root->suspended = false;
      return h;
    } else {
      return inner.await_suspend(h);
    }
  }

  decltype(auto) await_resume() {
    promise->root->suspended = false;
    return inner.await_resume();
  }
};

// Runs a nested routine as part of the awaiting one.
struct ChildAwaiter {
  Routine child;
  Routine::Handle handle;

  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept {
    auto& p = handle.promise();
    p.root = parent.promise().root;
    p.continuation = parent;
    return handle;
  }
  void await_resume() {
    if (handle.promise().error) std::rethrow_exception(handle.promise().error);
  }
};

}  // namespace detail

template <class A>
auto Routine::promise_type::await_transform(A&& awaitable) {
  using Inner = std::decay_t<decltype(detail::GetAwaiter(std::forward<A>(awaitable)))>;
  return detail::TrackedAwaiter<Inner>{detail::GetAwaiter(std::forward<A>(awaitable)), this};
}

inline auto Routine::promise_type::await_transform(Routine&& child) {
  auto handle = child.handle_;
  return detail::ChildAwaiter{std::move(child), handle};
}

// Waits for routines (and for any coroutine).
async::ScheduledWait NextFrame();
async::ScheduledWait Frames(int count);
async::ScheduledWait WaitSeconds(double seconds);      // scaled time: stops with time scale 0
async::ScheduledWait WaitRealSeconds(double seconds);  // unscaled time
async::ScheduledWait WaitUntil(std::function<bool()> condition);
async::ScheduledWait WaitEndOfFrame();
async::ScheduledWait WaitPhysicsStep();

}  // namespace engine
