/*
 * Two separate paths meet here. Outgoing log calls are wrapped in lambdas that CheckLog runs only
 * while an atomic gate flag is set. Incoming messages of the log stream reach HandleLog, which
 * filters them by type and pushes them into a bounded buffer. The buffer, its filter and the GUI
 * flag share one mutex, while the subscription and the component reference are used without a
 * lock, on the main thread. Init() connects the listening side and OnDestroy() disconnects it.
 */
#include "frame/tidewell_log.h"

#include <atomic>
#include <mutex>

#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "frame/extended_stack.h"
#include "rx/disposable.h"

namespace Tidewell::Utils {

namespace {

#if defined(PLAYKIT_LOG_GATE_OPEN) && PLAYKIT_LOG_GATE_OPEN
constexpr bool kGateOpenByDefault = true;
#else
constexpr bool kGateOpenByDefault = false;
#endif

using MessagePtr = std::shared_ptr<const TidewellLog::Message>;

struct BufferState {
  // The platform may deliver log messages on a thread other than the main one.
  std::mutex mutex;
  ExtendedStack<MessagePtr> s_CurrentMessages{TidewellLog::c_BufferSize};
  logging::LogType filter = logging::LogType::Error;
  bool gui_enabled = false;
};

// Never destroyed: messages logged from static destructors may still arrive.
BufferState& Buffer() {
  static BufferState* state = new BufferState;
  return *state;
}

// Main-thread state.
struct FacadeState {
  rx::Disposable subscription;
  bool handling_enabled = false;
  engine::Ref<TidewellLog> instance;
};

FacadeState& Facade() {
  static FacadeState* state = new FacadeState;
  return *state;
}

// Relaxed access is enough, since the flag publishes no other data to the threads that read it.
std::atomic<bool> g_gate_open{kGateOpenByDefault};

}  // namespace

// ---------------------------------------------------------------- Message

TidewellLog::Message::Message(logging::LogType type, std::string condition, std::string stackTrace)
    : Type(type), Condition(std::move(condition)), StackTrace(std::move(stackTrace)) {}

std::string TidewellLog::Message::ToString() const {
  const int number = static_cast<int>(Type);
  // A number outside the enum, possible through a cast, is printed as digits, so 42 gives "[42]
  // ..." and LogTypeName is not asked for it.
  const bool known = number >= 0 && number <= static_cast<int>(logging::LogType::Exception);
  const std::string type_name =
      known ? std::string(logging::LogTypeName(Type)) : std::to_string(number);
  return "[" + type_name + "] " + Condition + " : " + StackTrace;
}

std::string TidewellLog::Message::ToColoredString() const {
  // Stays gray for type numbers outside the enum as well, because they match no case below.
  std::string_view colour = "gray";
  switch (Type) {
    case logging::LogType::Error:
    case logging::LogType::Exception:
      colour = "red";
      break;
    case logging::LogType::Warning:
      colour = "yellow";
      break;
    case logging::LogType::Assert:
    case logging::LogType::Info:
      break;
  }
  return "<color=" + std::string(colour) + ">" + ToString() + "</color>";
}

// ---------------------------------------------------------------- logging operations

void TidewellLog::Log(std::string_view text) {
  // Capturing by reference works because CheckLog runs the lambda before it returns or not at all.
  CheckLog([&] { logging::LogInfo(text); });
}

void TidewellLog::Log(std::string_view text, const engine::Object* /*context*/) {
  Log(text);
}

void TidewellLog::LogWarning(std::string_view text) {
  CheckLog([&] { logging::LogWarning(text); });
}

void TidewellLog::LogWarning(std::string_view text, const engine::Object* /*context*/) {
  LogWarning(text);
}

void TidewellLog::LogError(std::string_view text) {
  CheckLog([&] { logging::LogError(text); });
}

void TidewellLog::LogError(std::string_view text, const engine::Object* /*context*/) {
  LogError(text);
}

void TidewellLog::LogException(const std::exception& error) {
  CheckLog([&] { logging::LogException(error); });
}

void TidewellLog::LogException(std::exception_ptr error) {
  CheckLog([&] { logging::LogException(error); });
}

// The format templates call this inside the deferred action, so a closed gate skips both the
// argument conversion and the formatting. With one argument, "{1}" comes back as "{1} [format
// error: ...]".
std::string TidewellLog::SafeFormat(std::string_view format, const std::vector<std::string>& args) {
  try {
    return FormatIndexed(format, args);
  } catch (const std::exception& e) {
    // A log call must not fail its caller; the unformatted text keeps the information.
    return std::string(format) + " [format error: " + e.what() + "]";
  }
}

// ---------------------------------------------------------------- gate

bool TidewellLog::GateOpen() {
  return g_gate_open.load(std::memory_order_relaxed);
}

void TidewellLog::SetGateOpenForTests(bool open) {
  g_gate_open.store(open, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- buffer

logging::LogType TidewellLog::LogFilter() {
  std::lock_guard lock(Buffer().mutex);
  return Buffer().filter;
}

void TidewellLog::SetLogFilter(logging::LogType type) {
  std::lock_guard lock(Buffer().mutex);
  Buffer().filter = type;
}

bool TidewellLog::GUIEnabled() {
  std::lock_guard lock(Buffer().mutex);
  return Buffer().gui_enabled;
}

void TidewellLog::SetGUIEnabled(bool value) {
  std::lock_guard lock(Buffer().mutex);
  Buffer().gui_enabled = value;
}

bool TidewellLog::HandlingEnabled() {
  return Facade().handling_enabled;
}

void TidewellLog::SetHandlingEnabled(bool value) {
  // Not under the buffer's lock: unsubscribing takes the log's lock, and a delivery holding
  // the log's lock takes the buffer's.
  FacadeState& facade = Facade();
  facade.handling_enabled = value;
  // The old subscription is dropped even when enabling; otherwise a second call with true would
  // leave two and buffer each message twice.
  facade.subscription.Dispose();
  if (value) facade.subscription = logging::Subscribe(&TidewellLog::HandleLog);
}

void TidewellLog::HandleLog(std::string_view condition, std::string_view stack_trace,
                            logging::LogType type) {
  BufferState& buffer = Buffer();
  std::lock_guard lock(buffer.mutex);
  // Higher numbers are less severe: with the filter at Warning, Error and Assert are kept and Info
  // is dropped. Exception is tested apart because its number is the highest and would fail the
  // comparison.
  if (type != logging::LogType::Exception &&
      static_cast<int>(buffer.filter) < static_cast<int>(type)) {
    return;
  }
  // Messages are shared and immutable, so those handed out by CurrentMessages() stay valid after
  // they leave the buffer.
  buffer.s_CurrentMessages.Push(
      std::make_shared<const Message>(type, std::string(condition), std::string(stack_trace)));
}

void TidewellLog::Clear() {
  std::lock_guard lock(Buffer().mutex);
  Buffer().s_CurrentMessages.Clear();
}

void TidewellLog::RemoveAll(const std::function<bool(const Message&)>& predicate) {
  std::lock_guard lock(Buffer().mutex);
  // Calling an empty std::function would throw std::bad_function_call, so this case takes the
  // overload without a predicate.
  if (!predicate) {
    Buffer().s_CurrentMessages.RemoweAll();
    return;
  }
  // The predicate runs with the mutex held, and std::mutex is not recursive, so it must not call
  // Clear(), LogFilter() or anything else that takes this lock.
  Buffer().s_CurrentMessages.RemoweAll(
      [&predicate](const MessagePtr& message) { return predicate(*message); });
}

std::vector<std::shared_ptr<const TidewellLog::Message>> TidewellLog::CurrentMessages() {
  std::lock_guard lock(Buffer().mutex);
  return Buffer().s_CurrentMessages.ToArray();
}

// ---------------------------------------------------------------- lifetime

void TidewellLog::Init() {
  FacadeState& facade = Facade();
  if (facade.instance) return;
  // Comes before any change of state, so a failure for want of a running engine leaves the facade
  // as it was.
  engine::Engine& engine = engine::Engine::Current();
  engine::SceneObject& object = engine.CreateObject("TidewellLog [Created in runtime]");
  facade.instance = &object.AddComponent<TidewellLog>();
  engine.MarkPersistent(object);
  {
    // Emptied before listening starts, so messages from the new subscription are not wiped. The
    // block releases the mutex before SetHandlingEnabled, which must not run under it.
    std::lock_guard lock(Buffer().mutex);
    Buffer().s_CurrentMessages.Clear();
  }
  SetHandlingEnabled(true);
  {
    std::lock_guard lock(Buffer().mutex);
    Buffer().filter = logging::LogType::Error;
    Buffer().gui_enabled = false;
  }
  // OnDestroy() does not undo this; ResetForTests() does.
  logging::SetLoggerEnabled(false);
}

void TidewellLog::OnDestroy() {
  FacadeState& facade = Facade();
  // A second facade component somebody added must not end the listening of the first.
  if (facade.instance.Get() != this) return;
  SetHandlingEnabled(false);
  // With the reference empty, a later Init() creates a new object instead of returning early.
  facade.instance = nullptr;
}

void TidewellLog::ResetForTests() {
  SetHandlingEnabled(false);
  // The scene object itself is not destroyed here. When it goes later, its OnDestroy() no longer
  // matches the reference and leaves a newly initialised facade listening.
  Facade().instance = nullptr;
  {
    std::lock_guard lock(Buffer().mutex);
    Buffer().s_CurrentMessages.Clear();
    Buffer().filter = logging::LogType::Error;
    Buffer().gui_enabled = false;
  }
  SetGateOpenForTests(kGateOpenByDefault);
  logging::SetLoggerEnabled(true);
}

}  // namespace Tidewell::Utils
