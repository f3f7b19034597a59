// logging/log_type.h: the kinds of message on the engine's log stream and their names.
// Owned by platform/logging; read by log handlers, output sinks and anything that filters
// messages by kind.
#pragma once

#include <string_view>

namespace logging {

// The numbers are part of the interface: callers compare and store them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Info = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log" (for Info) or "Exception"; "Unknown" out of range.
std::string_view LogTypeName(LogType type);

// The prefix of an output line: "ERROR: ", "ASSERT: ", "WARNING: ", "INFO: ", "EXCEPTION: ".
std::string_view LogTypePrefix(LogType type);

}  // namespace logging
