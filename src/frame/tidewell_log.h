// frame/tidewell_log.h: the game's logging facade and its buffer of recent messages.
//
// Game code logs through the static operations of TidewellLog instead of the engine's log.
// Every such call passes through one gate, CheckLog: in the shipped build the gate runs
// nothing, so the facade emits nothing; a build configured with PLAYKIT_LOG_GATE_OPEN lets the
// calls through to platform/logging. Independently, once Init() has run, the facade listens to
// the engine's log stream and keeps the latest error and exception messages (up to 100, newest
// first) for on-device tools, and the engine logger's own output is switched off.
//
// The application calls Init() once at start (tests call it too, with an engine running).
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "frame/indexed_format.h"
#include "logging/log.h"
#include "logging/log_type.h"

namespace Tidewell::Utils {

class TidewellLog final : public engine::Behaviour {
 public:
  // How many messages the buffer keeps.
  static constexpr int c_BufferSize = 100;

  // One buffered message of the engine's log stream.
  class Message {
   public:
    Message(logging::LogType type, std::string condition, std::string stackTrace);

    const logging::LogType Type;   // the kind of message
    const std::string Condition;   // its text
    const std::string StackTrace;  // its stack trace (often empty)

    // "[<type name>] <condition> : <stack trace>".
    std::string ToString() const;
    // "<color=<colour>><text form></color>": red for errors and exceptions, yellow for
    // warnings, gray otherwise.
    std::string ToColoredString() const;
  };

  TidewellLog() = default;

  // ---- logging operations; each goes through CheckLog
  static void Log(std::string_view text);  // info level
  // Info level, with the object's text form (operator<<).
  template <class T>
  requires(!std::is_convertible_v<const T&, std::string_view>) static void Log(const T& object) {
    CheckLog([&] { logging::LogInfo(ToText(object)); });
  }
  // The platform log has no context objects: the context is accepted and not used.
  static void Log(std::string_view text, const engine::Object* context);
  static void LogWarning(std::string_view text);
  static void LogWarning(std::string_view text, const engine::Object* context);
  static void LogError(std::string_view text);
  static void LogError(std::string_view text, const engine::Object* context);
  // "{0}", "{1}" ... of the format filled with the arguments; a bad format logs the format
  // itself with the reason instead of failing the caller.
  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    CheckLog([&] { logging::LogInfo(SafeFormat(format, {ToText(args)...})); });
  }
  template <class... Args>
  static void LogWarningFormat(std::string_view format, const Args&... args) {
    CheckLog([&] { logging::LogWarning(SafeFormat(format, {ToText(args)...})); });
  }
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    CheckLog([&] { logging::LogError(SafeFormat(format, {ToText(args)...})); });
  }
  static void LogException(const std::exception& error);
  static void LogException(std::exception_ptr error);

  // The gate: runs the deferred log call only while the gate is open (see GateOpen()).
  template <class Action>
  static void CheckLog(Action&& action) {
    if (GateOpen()) std::forward<Action>(action)();
  }

  // ---- buffer of the engine's log stream
  // The least severe type still buffered, in the order error, assert, warning, info;
  // exceptions are always buffered.
  static logging::LogType LogFilter();
  static void SetLogFilter(logging::LogType type);
  static bool GUIEnabled();
  static void SetGUIEnabled(bool value);
  // Whether the facade listens to the engine's log stream (subscribed at most once).
  static bool HandlingEnabled();
  static void SetHandlingEnabled(bool value);
  static void Clear();  // empties the buffer
  // Removes every buffered message the predicate accepts; no predicate empties the buffer.
  static void RemoveAll(const std::function<bool(const Message&)>& predicate = nullptr);
  // The buffered messages, newest first (a copy).
  static std::vector<std::shared_ptr<const Message>> CurrentMessages();

  // Start of the application: creates the facade's persistent scene object through the
  // current engine, empties the buffer, starts listening, sets the filter to errors, turns the
  // GUI flag off and switches the engine logger's output off. Does nothing while the object
  // created by an earlier call is alive. Needs a running engine (throws std::logic_error
  // otherwise).
  static void Init();

  // True when the gate lets calls through: the build's setting unless a test changed it.
  static bool GateOpen();

  // ---- test support: switches for tests only, never for game code
  // Opens or closes the gate, so tests can check the exact lines code sends through the
  // facade.
  static void SetGateOpenForTests(bool open);
  // Stops listening, empties the buffer, restores the defaults, the build's gate setting and
  // the engine logger's output, and forgets the facade's scene object.
  static void ResetForTests();

 protected:
  void OnDestroy() override;  // stops listening

 private:
  static void HandleLog(std::string_view condition, std::string_view stack_trace,
                        logging::LogType type);
  static std::string SafeFormat(std::string_view format, const std::vector<std::string>& args);
};

}  // namespace Tidewell::Utils
