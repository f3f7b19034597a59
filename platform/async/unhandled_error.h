// async/unhandled_error.h: where errors of tasks that nobody awaits are reported.
// The engine points the hook at its log stream; by default the error goes to stderr.
#pragma once

#include <exception>
#include <functional>

namespace async {

using UnhandledErrorHook = std::function<void(std::exception_ptr)>;

void SetUnhandledErrorHook(UnhandledErrorHook hook);  // an empty hook restores the default
void ReportUnhandledError(std::exception_ptr error);  // cancellations are not reported
bool IsCancellation(std::exception_ptr error);

}  // namespace async
