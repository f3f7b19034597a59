// async/first_value.h: awaiting the first value of an observable.
// When the value is there on subscription (a property, a contract already registered) the
// await continues at once without suspending. Otherwise the coroutine resumes inside the
// notification that delivers the value, before later subscribers of that notification.
// A stream that completes without a value throws rx::EmptySequenceError at the await.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "async/cancellation.h"
#include "rx/observable.h"

namespace async {

template <class T>
class FirstValue {
 public:
  FirstValue(rx::Observable<T> source, CancellationToken token)
      : source_(std::move(source)), token_(std::move(token)), state_(std::make_shared<State>()) {}
  FirstValue(FirstValue&&) = default;
  // A frame destroyed while it waits (a stopped routine) must not leave its handler behind.
  ~FirstValue() {
    registration_.Reset();  // its callback points at this awaiter
    if (state_) state_->handle = nullptr;
    subscription_.Dispose();
  }

  bool await_ready() {
    if (token_.IsCanceled()) {
      canceled_ = true;
      return true;
    }
    // The handlers share a state block rather than this awaiter: the resumed coroutine may
    // end, and free the awaiter, while the stream is still inside its notification.
    auto state = state_;
    subscription_ = source_.Subscribe(rx::Observer<T>{[state](const T& v) {
                                                        if (state->Settled()) return;
                                                        state->value.emplace(v);
                                                        state->Resume();
                                                      },
                                                      [state](std::exception_ptr e) {
                                                        if (state->Settled()) return;
                                                        state->error = e;
                                                        state->Resume();
                                                      },
                                                      [state] {
                                                        if (state->Settled()) return;
                                                        state->error = std::make_exception_ptr(
                                                            rx::EmptySequenceError());
                                                        state->Resume();
                                                      }});
    if (state_->Settled()) subscription_.Dispose();
    return state_->Settled();
  }
  void await_suspend(std::coroutine_handle<> h) {
    state_->handle = h;
    registration_ = token_.Register([this] {
      canceled_ = true;
      state_->taken = true;
      subscription_.Dispose();
      auto h = std::exchange(state_->handle, nullptr);
      if (h) h.resume();
    });
  }
  T await_resume() {
    state_->taken = true;
    state_->handle = nullptr;
    registration_.Reset();
    subscription_.Dispose();
    if (canceled_) throw OperationCanceled();
    if (state_->error) std::rethrow_exception(state_->error);
    return std::move(*state_->value);
  }

 private:
  struct State {
    std::optional<T> value;
    std::exception_ptr error;
    std::coroutine_handle<> handle;  // set while suspended
    bool taken = false;              // the await has finished or was cancelled
    bool Settled() const { return taken || value.has_value() || error; }
    void Resume() {
      auto h = std::exchange(handle, nullptr);
      if (h) h.resume();
    }
  };

  rx::Observable<T> source_;
  CancellationToken token_;
  std::shared_ptr<State> state_;
  CancellationRegistration registration_;
  rx::Disposable subscription_;
  bool canceled_ = false;
};

// co_await First(stream, token): the first value of `stream`, cancellable.
template <class T>
FirstValue<T> First(rx::Observable<T> source, CancellationToken token = {}) {
  return FirstValue<T>(std::move(source), std::move(token));
}

}  // namespace async

namespace rx {
// co_await stream: its first value (no cancellation).
template <class T>
async::FirstValue<T> operator co_await(Observable<T> source) {
  return async::FirstValue<T>(std::move(source), {});
}
}  // namespace rx
