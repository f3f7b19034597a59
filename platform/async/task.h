// async/task.h: a main-thread coroutine task, with or without a result.
// A task starts at once and runs synchronously until its first real suspension; awaiting a
// finished task continues at once. A task nobody awaits (dropped or passed to Forget) frees
// itself when it ends and reports its error, unless a cancellation, as unhandled.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "async/unhandled_error.h"

namespace async {

template <class T = void>
class Task;

namespace detail {

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool detached = false;  // nobody holds the task: the frame frees itself at the end
  bool observed = false;  // the result or error has been taken by someone

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.detached) {
        ReportUnhandledError(p.error);
        h.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  T Take() {
    observed = true;
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  void Take() {
    observed = true;
    if (error) std::rethrow_exception(error);
  }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool IsValid() const { return static_cast<bool>(handle_); }
  bool IsCompleted() const { return handle_ && handle_.done(); }
  bool IsFaulted() const { return IsCompleted() && handle_.promise().error; }
  bool IsCanceled() const { return IsFaulted() && IsCancellation(handle_.promise().error); }

  // The result of a finished task; rethrows its error. Throws std::logic_error if unfinished.
  T Result() {
    if (!IsCompleted()) throw std::logic_error("async: result of an unfinished task");
    return handle_.promise().Take();
  }

  // Lets the task run on without an owner (see the header comment).
  void Forget() { Release(); }

  auto operator co_await() noexcept {
    struct Awaiter {
      Handle handle;
      std::coroutine_handle<> awaiting;
      // An awaiting frame destroyed before the task ends (a stopped routine) must not be
      // resumed by it later.
      ~Awaiter() {
        if (awaiting && handle && !handle.done() && handle.promise().continuation == awaiting)
          handle.promise().continuation = nullptr;
      }
      bool await_ready() const noexcept { return !handle || handle.done(); }
      void await_suspend(std::coroutine_handle<> h) noexcept {
        awaiting = h;
        handle.promise().continuation = h;
      }
      T await_resume() {
        if (!handle) throw std::logic_error("async: awaiting an empty task");
        return handle.promise().Take();
      }
    };
    return Awaiter{handle_, {}};
  }

 private:
  void Release() {
    if (!handle_) return;
    auto& p = handle_.promise();
    if (handle_.done()) {
      if (!p.observed) ReportUnhandledError(p.error);
      handle_.destroy();
    } else {
      p.detached = true;
    }
    handle_ = {};
  }

  Handle handle_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// Runs a task without an owner; its error, if any, reaches the unhandled-error hook.
template <class T>
void Forget(Task<T>&& task) {
  task.Forget();
}

}  // namespace async
