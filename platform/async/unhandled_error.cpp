/*
 * Hands task errors to one process-wide hook, or prints them to stderr while the hook is empty.
 */
#include "async/unhandled_error.h"

#include <cstdio>

#include "async/cancellation.h"

namespace async {

namespace {
UnhandledErrorHook& Hook() {
  static UnhandledErrorHook hook;
  return hook;
}
}  // namespace

void SetUnhandledErrorHook(UnhandledErrorHook hook) {
  Hook() = std::move(hook);
}

bool IsCancellation(std::exception_ptr error) {
  // An exception_ptr shows its type only when rethrown and caught. The error must not be null
  // here, which is why ReportUnhandledError tests for null first.
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

void ReportUnhandledError(std::exception_ptr error) {
  if (!error || IsCancellation(error)) return;
  if (Hook()) {
    Hook()(error);
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "async: unhandled error in a task: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "async: unhandled error in a task\n");
  }
}

}  // namespace async
