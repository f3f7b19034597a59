// logging/unhandled_errors.h: routes errors of tasks that nobody awaits to the log stream.
// Called once by the executable at start-up (and by tests), after which such errors arrive
// as LogType::Exception messages.
#pragma once

namespace logging {

// Points async's unhandled-error hook at LogException.
void InstallAsUnhandledErrorHandler();

}  // namespace logging
