// async/when_all.h: awaiting several tasks. Every task is awaited to its end, in order; the
// first error (a cancellation included) is rethrown after all have ended.
#pragma once

#include <exception>
#include <vector>

#include "async/task.h"

namespace async {

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  std::exception_ptr first_error;
  for (auto& task : tasks) {
    try {
      results.push_back(co_await task);
    } catch (...) {
      if (!first_error) first_error = std::current_exception();
    }
  }
  if (first_error) std::rethrow_exception(first_error);
  co_return results;
}

inline Task<> WhenAll(std::vector<Task<>> tasks) {
  std::exception_ptr first_error;
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!first_error) first_error = std::current_exception();
    }
  }
  if (first_error) std::rethrow_exception(first_error);
}

}  // namespace async
