/*
 * Keeps the process-wide log state and carries a message from its caller to the sink and the
 * subscribers. Log queues the message, writes it to the sink, then drains the queue through the
 * stream, unless a delivery or a sink write further up the same call stack is still running; that
 * outer call then drains it. The recursive lock is held throughout, so the flags and the depth
 * counter describe the calls of a single thread at a time.
 */
#include "logging/log.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>

#include "rx/subject.h"

namespace logging {

namespace {

struct Message {
  LogType type = LogType::Info;
  std::string condition;
  std::string stack_trace;
  std::size_t depth = 0;  // 0 for a message logged outside any delivery
};

struct LogState {
  // Recursive: handlers and sinks run under the lock and may log, subscribe or unsubscribe.
  std::recursive_mutex mutex;
  // Atomic so that SetLoggerEnabled and LoggerEnabled work without the lock and never wait for a
  // running delivery.
  std::atomic<bool> enabled{true};
  OutputSink sink;
  // True while the sink runs. Log calls made by the sink see it and leave their message in the
  // queue.
  bool writing = false;
  bool delivering = false;
  // Depth of the message now being delivered; whatever its handlers log gets this plus one.
  std::size_t current_depth = 0;
  bool depth_warning_written = false;
  std::deque<Message> pending;
  rx::Subject<Message> stream;
};

// Never destroyed: code running in static destructors may still log.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, or null on failure, so the name is copied before the
  // free and the mangled name serves as fallback.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  return name;
}

void DefaultSink(LogType type, std::string_view message) {
  std::string line = FormatLine(type, message);
  line += '\n';
  // One write call, so lines of different threads or processes do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Caller holds the lock.
void WriteToSink(LogState& state, LogType type, std::string_view message) {
  if (!state.enabled.load(std::memory_order_relaxed)) return;
  // A sink that logs would otherwise write its own message forever.
  if (state.writing) return;
  state.writing = true;
  // Catching here lets `writing` be cleared; if it stayed set, later messages would be neither
  // written nor delivered.
  try {
    if (state.sink) {
      state.sink(type, message);
    } else {
      DefaultSink(type, message);
    }
  } catch (...) {
    std::fputs("ERROR: the log output sink threw\n", stderr);
  }
  state.writing = false;
}

// Caller holds the lock and has set `delivering`.
void DeliverPending(LogState& state) {
  // Runs on a normal exit and on an exception alike. With `delivering` left true, later messages
  // would only pile up in the queue.
  struct Reset {
    LogState& state;
    ~Reset() {
      state.delivering = false;
      state.current_depth = 0;
      state.depth_warning_written = false;
    }
  } reset{state};
  while (!state.pending.empty()) {
    // Taken out of the queue first, so the views handed to handlers point into this local copy
    // while new messages are appended behind it.
    Message message = std::move(state.pending.front());
    state.pending.pop_front();
    state.current_depth = message.depth;
    state.stream.OnNext(message);
  }
}

}  // namespace

void Log(LogType type, std::string_view message, std::string_view stack_trace) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // A message from outside has depth 0, a handler's answer to it 1, and so on: depth 8 is still
  // delivered, depth 9 is only written.
  const std::size_t depth = state.delivering ? state.current_depth + 1 : 0;
  if (depth > kMaxHandlerDepth) {
    WriteToSink(state, type, message);
    if (!state.depth_warning_written) {
      state.depth_warning_written = true;
      WriteToSink(state, LogType::Warning,
                  "log handlers keep logging in answer to their own messages; deeper messages "
                  "are written here but not delivered");
    }
    return;
  }
  // Queued before it is written, so a message logged by the sink during the write is delivered
  // after this one.
  state.pending.push_back(Message{type, std::string(message), std::string(stack_trace), depth});
  WriteToSink(state, type, message);
  // A message logged by a handler or by the sink waits for the delivery already under way.
  if (state.delivering || state.writing) return;
  state.delivering = true;
  DeliverPending(state);
}

void LogInfo(std::string_view message) {
  Log(LogType::Info, message);
}

void LogWarning(std::string_view message) {
  Log(LogType::Warning, message);
}

void LogError(std::string_view message) {
  Log(LogType::Error, message);
}

void LogAssert(std::string_view message) {
  Log(LogType::Assert, message);
}

void LogException(std::exception_ptr error) {
  if (!error) return;
  Log(LogType::Exception, DescribeException(error));
}

void LogException(const std::exception& error) {
  // typeid on the reference yields the dynamic type, so a std::runtime_error holding "x" reads
  // "std::runtime_error: x".
  Log(LogType::Exception, TypeName(typeid(error)) + ": " + error.what());
}

std::string DescribeException(std::exception_ptr error) {
  if (!error) return {};
  try {
    // Rethrowing is how the held error's type is reached. A thrown int ends in the last handler
    // and gives "unknown exception of type int".
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return TypeName(typeid(e)) + ": " + e.what();
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? "unknown exception of type " + TypeName(*type) : "unknown exception";
  }
}

void SetLoggerEnabled(bool enabled) {
  State().enabled.store(enabled, std::memory_order_relaxed);
}

bool LoggerEnabled() {
  return State().enabled.load(std::memory_order_relaxed);
}

void SetOutputSink(OutputSink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

std::string FormatLine(LogType type, std::string_view message) {
  std::string line(LogTypePrefix(type));
  line += message;
  return line;
}

rx::Disposable Subscribe(LogHandler handler) {
  // An empty handler is not subscribed, since calling an empty std::function would throw on each
  // message.
  if (!handler) return rx::Disposable();
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto on_next = [handler = std::move(handler)](const Message& message) {
    try {
      handler(message.condition, message.stack_trace, message.type);
    } catch (...) {
      // Written, not logged: a handler failing on every message must not feed itself.
      WriteToSink(State(), LogType::Error,
                  "a log handler threw: " + DescribeException(std::current_exception()));
    }
  };
  auto subscription = std::make_shared<rx::Disposable>(
      state.stream.Subscribe(rx::Observer<Message>{std::move(on_next), nullptr, nullptr}));
  // Disposal takes the log's lock, so it waits for a delivery on another thread, while a handler
  // may still dispose its own subscription from inside a call.
  return rx::Disposable([subscription] {
    std::lock_guard lock(State().mutex);
    subscription->Dispose();
  });
}

}  // namespace logging
