// logging/log.h: the engine's log stream. Any code logs through Log() or its shortcuts; the
// message is written to the output sink (stderr by default) while the logger is enabled and
// is delivered to every subscriber of the stream in any case.
//
// Delivery rules:
// - A handler that logs from inside a delivery does not recurse: its message is queued and
//   delivered once the current message has reached every handler. Chains of messages logged
//   by handlers in answer to handler-logged messages stop after kMaxHandlerDepth levels;
//   deeper messages are still written to the sink but no longer delivered.
// - A notification works on the subscriber list as it was when it began.
// - A handler that throws does not stop the others; the error is written to the sink.
// - Log() may be called from any thread. Deliveries are serialized under the log's lock and
//   run on the logging thread, so a handler must not wait for another thread that logs.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "logging/log_type.h"
#include "rx/disposable.h"

namespace logging {

// Receives each message: its text (the condition), its stack trace (often empty), its type.
// The views are valid for the duration of the call only.
using LogHandler =
    std::function<void(std::string_view condition, std::string_view stack_trace, LogType type)>;

// Writes one message to the log output while the logger is enabled.
using OutputSink = std::function<void(LogType type, std::string_view message)>;

// How many levels of handler-logged messages are still delivered (see the header comment).
inline constexpr std::size_t kMaxHandlerDepth = 8;

// Writes `message` to the sink (when enabled) and delivers it to every subscriber.
void Log(LogType type, std::string_view message, std::string_view stack_trace = {});

void LogInfo(std::string_view message);     // Log(LogType::Info, ...)
void LogWarning(std::string_view message);  // Log(LogType::Warning, ...)
void LogError(std::string_view message);    // Log(LogType::Error, ...)
void LogAssert(std::string_view message);   // Log(LogType::Assert, ...)

// Logs as LogType::Exception "<type name>: <what()>"; a null pointer logs nothing.
void LogException(std::exception_ptr error);
void LogException(const std::exception& error);

// The readable text LogException uses for an error: "<type name>: <what()>".
std::string DescribeException(std::exception_ptr error);

// The global switch of the output; on by default. Subscribers are told either way.
void SetLoggerEnabled(bool enabled);
bool LoggerEnabled();

// Replaces the output sink; an empty function restores the default one (stderr).
void SetOutputSink(OutputSink sink);

// The line the default sink writes, without its newline: prefix and message.
std::string FormatLine(LogType type, std::string_view message);

// Subscribes a handler to the log stream; disposing the handle unsubscribes it.
rx::Disposable Subscribe(LogHandler handler);

}  // namespace logging
