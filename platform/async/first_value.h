// async/first_value.h: awaiting the first value of an observable.
// When the value is there on subscription (a property, a contract already registered) the
// await continues at once without suspending. Otherwise the coroutine resumes inside the
// notification that delivers the value, before later subscribers of that notification.
// A stream that completes without a value throws rx::EmptySequenceError at the await.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>

#include "async/cancellation.h"
#include "rx/observable.h"

namespace async {

template <class T>
class FirstValue {
 public:
  FirstValue(rx::Observable<T> source, CancellationToken token)
      : source_(std::move(source)), token_(std::move(token)) {}
  FirstValue(FirstValue&&) = default;
  // A frame destroyed while it waits (a stopped routine) must not leave its handler behind.
  ~FirstValue() { subscription_.Dispose(); }

  bool await_ready() {
    if (token_.IsCanceled()) {
      canceled_ = true;
      return true;
    }
    // Subscribed directly rather than through First(): only the first outcome counts, and the
    // subscription ends in await_resume.
    subscription_ = source_.Subscribe(rx::Observer<T>{[this](const T& v) {
                                                        if (Settled()) return;
                                                        value_.emplace(v);
                                                        if (handle_) handle_.resume();
                                                      },
                                                      [this](std::exception_ptr e) {
                                                        if (Settled()) return;
                                                        error_ = e;
                                                        if (handle_) handle_.resume();
                                                      },
                                                      [this] {
                                                        if (Settled()) return;
                                                        error_ = std::make_exception_ptr(
                                                            rx::EmptySequenceError());
                                                        if (handle_) handle_.resume();
                                                      }});
    if (Settled()) subscription_.Dispose();
    return Settled();
  }
  void await_suspend(std::coroutine_handle<> h) {
    handle_ = h;
    registration_ = token_.Register([this] {
      canceled_ = true;
      settled_ = true;
      subscription_.Dispose();
      handle_.resume();
    });
  }
  T await_resume() {
    settled_ = true;
    registration_.Reset();
    subscription_.Dispose();
    if (canceled_) throw OperationCanceled();
    if (error_) std::rethrow_exception(error_);
    return std::move(*value_);
  }

 private:
  bool Settled() const { return settled_ || value_.has_value() || error_; }

  rx::Observable<T> source_;
  CancellationToken token_;
  CancellationRegistration registration_;
  rx::Disposable subscription_;
  std::coroutine_handle<> handle_;
  std::optional<T> value_;
  std::exception_ptr error_;
  bool canceled_ = false;
  bool settled_ = false;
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
