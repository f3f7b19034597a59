/*
 * Gives async a hook that passes each exception it receives on to LogException.
 */
#include "logging/unhandled_errors.h"

#include <exception>

#include "async/unhandled_error.h"
#include "logging/log.h"

namespace logging {

void InstallAsUnhandledErrorHandler() {
  async::SetUnhandledErrorHook([](std::exception_ptr error) { LogException(error); });
}

}  // namespace logging
