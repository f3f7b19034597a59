// rx/observer.h: the three handlers a subscriber gives a stream.
#pragma once

#include <exception>
#include <functional>

namespace rx {

// Handlers of one subscription. A missing on_error rethrows, so a failure nobody handles
// reaches the code that emitted it instead of vanishing.
template <class T>
struct Observer {
  std::function<void(const T&)> on_next;
  std::function<void(std::exception_ptr)> on_error;
  std::function<void()> on_completed;

  void Next(const T& value) const {
    if (on_next) on_next(value);
  }
  void Error(std::exception_ptr e) const {
    if (on_error) {
      on_error(e);
    } else {
      std::rethrow_exception(e);
    }
  }
  void Completed() const {
    if (on_completed) on_completed();
  }
};

}  // namespace rx
