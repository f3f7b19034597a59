/*
 * Tests the log stream, where a message goes both to one output sink as a prefixed line and to any
 * number of subscribed handlers as text, trace and type. The fixture installs a sink that collects
 * the formatted lines, and tests add handlers that collect what they receive, so the two routes
 * can be compared. The harder cases are about re-entry: handlers that log, throw or change the
 * subscriptions during a delivery, and a sink that logs. Logger settings are process-wide, so the
 * fixture puts them back after a test.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "async/task.h"
#include "async/unhandled_error.h"
#include "logging/log.h"
#include "logging/unhandled_errors.h"
#include "rx/disposable.h"

namespace {

using logging::LogType;

// One delivery as a handler saw it. It owns its strings because handlers are given views, which do
// not keep the text alive.
struct Received {
  std::string condition;
  std::string stack_trace;
  LogType type;
  friend bool operator==(const Received&, const Received&) = default;
  // Makes GoogleTest show a mismatch as readable text, with the type's name in place of its
  // number.
  friend void PrintTo(const Received& r, std::ostream* out) {
    *out << "{\"" << r.condition << "\", \"" << r.stack_trace << "\", "
         << logging::LogTypeName(r.type) << "}";
  }
};

class LogStream : public ::testing::Test {
 protected:
  void SetUp() override {
    logging::SetLoggerEnabled(true);
    // Lines are formatted here the way they would be written, which lets tests compare complete
    // lines with their prefixes.
    logging::SetOutputSink([this](LogType type, std::string_view message) {
      written_.push_back(logging::FormatLine(type, message));
    });
  }
  // The sink and the handlers point into the fixture or the test, so they are detached before the
  // fixture is destroyed. The unhandled error hook is cleared too, since one test installs it.
  void TearDown() override {
    subscriptions_.Dispose();
    logging::SetOutputSink({});
    logging::SetLoggerEnabled(true);
    async::SetUnhandledErrorHook({});
  }

  // Subscribes a handler that records every message into `into`.
  void Record(std::vector<Received>& into) {
    // The handler holds a reference to the vector and stays subscribed until the bag is cleared or
    // disposed, so nothing may be logged once that vector has gone.
    subscriptions_.Add(logging::Subscribe(
        [&into](std::string_view condition, std::string_view trace, LogType type) {
          into.push_back({std::string(condition), std::string(trace), type});
        }));
  }

  std::vector<std::string> written_;
  rx::DisposableBag subscriptions_;
};

TEST(LogTypes, KeepTheirNumbersNamesAndPrefixes) {
  struct Case {
    LogType type;
    int number;
    std::string_view name;
    std::string_view prefix;
  };
  // Info is the irregular row: its name is "Log" while its prefix is "INFO: ".
  const Case cases[] = {
      {LogType::Error, 0, "Error", "ERROR: "},
      {LogType::Assert, 1, "Assert", "ASSERT: "},
      {LogType::Warning, 2, "Warning", "WARNING: "},
      {LogType::Info, 3, "Log", "INFO: "},
      {LogType::Exception, 4, "Exception", "EXCEPTION: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.type), c.number);
    EXPECT_EQ(logging::LogTypeName(c.type), c.name);
    EXPECT_EQ(logging::LogTypePrefix(c.type), c.prefix);
  }
  // A number outside the enumeration yields a placeholder name.
  EXPECT_EQ(logging::LogTypeName(static_cast<LogType>(42)), "Unknown");
}

TEST_F(LogStream, EachShortcutDeliversItsTypeAndTextAndWritesOnePrefixedLine) {
  struct Case {
    std::function<void(std::string_view)> log;
    LogType type;
    std::string line;
  };
  const Case cases[] = {
      {logging::LogInfo, LogType::Info, "INFO: hello"},
      {logging::LogWarning, LogType::Warning, "WARNING: hello"},
      {logging::LogError, LogType::Error, "ERROR: hello"},
      {logging::LogAssert, LogType::Assert, "ASSERT: hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<Received> received;
    rx::Disposable subscription =
        logging::Subscribe([&](std::string_view condition, std::string_view trace, LogType type) {
          received.push_back({std::string(condition), std::string(trace), type});
        });
    // Drops the lines of earlier cases, so the comparison below also proves that a call writes
    // exactly one.
    written_.clear();
    c.log("hello");
    subscription.Dispose();
    EXPECT_EQ(received, (std::vector<Received>{{"hello", "", c.type}}));
    EXPECT_EQ(written_, (std::vector<std::string>{c.line}));
  }
}

TEST_F(LogStream, StackTraceGivenToLogReachesHandlers) {
  std::vector<Received> received;
  Record(received);
  logging::Log(LogType::Error, "bad state", "at Frame()\nat Main()");
  EXPECT_EQ(received,
            (std::vector<Received>{{"bad state", "at Frame()\nat Main()", LogType::Error}}));
}

TEST_F(LogStream, DisabledLoggerSilencesTheSinkButStillDelivers) {
  std::vector<Received> received;
  Record(received);
  logging::SetLoggerEnabled(false);
  EXPECT_FALSE(logging::LoggerEnabled());
  logging::LogError("quiet");
  EXPECT_TRUE(written_.empty());
  // Disabling the logger gates the sink alone; handlers get the message as usual.
  EXPECT_EQ(received, (std::vector<Received>{{"quiet", "", LogType::Error}}));

  logging::SetLoggerEnabled(true);
  logging::LogError("loud");
  EXPECT_EQ(written_, (std::vector<std::string>{"ERROR: loud"}));
  // Both "quiet" and "loud" were delivered, though only the second was written.
  EXPECT_EQ(received.size(), 2u);
}

TEST_F(LogStream, DisposedHandlerIsNoLongerCalled) {
  std::vector<Received> kept;
  Record(kept);
  int dropped_calls = 0;
  rx::Disposable dropped =
      logging::Subscribe([&](std::string_view, std::string_view, LogType) { ++dropped_calls; });
  logging::LogInfo("one");
  dropped.Dispose();
  logging::LogInfo("two");
  EXPECT_EQ(dropped_calls, 1);
  EXPECT_EQ(kept.size(), 2u);
}

TEST_F(LogStream, SubscribersChangedDuringADeliveryFollowTheListAsItWasWhenItBegan) {
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures both by reference and assigns or disposes
  // them in the middle of a delivery.
  rx::Disposable late;
  rx::Disposable removed;
  subscriptions_.Add(logging::Subscribe([&](std::string_view condition, std::string_view, LogType) {
    calls.push_back("first " + std::string(condition));
    if (condition == "one") {
      late = logging::Subscribe([&](std::string_view c, std::string_view, LogType) {
        calls.push_back("late " + std::string(c));
      });
      removed.Dispose();
    }
  }));
  removed = logging::Subscribe([&](std::string_view condition, std::string_view, LogType) {
    calls.push_back("removed " + std::string(condition));
  });
  logging::LogInfo("one");
  logging::LogInfo("two");
  late.Dispose();
  // A delivery works on the list as it stood at its start. During "one" the first handler adds
  // "late" and disposes "removed", yet "removed" still hears "one" and "late" does not. The new
  // list applies from "two" on.
  EXPECT_EQ(calls, (std::vector<std::string>{"first one", "removed one", "first two", "late two"}));
}

TEST_F(LogStream, MessageLoggedByAHandlerIsDeliveredAfterTheCurrentOne) {
  std::vector<std::string> calls;
  subscriptions_.Add(logging::Subscribe([&](std::string_view condition, std::string_view, LogType) {
    calls.push_back("a " + std::string(condition));
    // The nested message waits until the current one has reached the remaining handlers. Delivered
    // at once, it would give "a outer", "a inner", "b inner", "b outer", and b would see the
    // messages in the wrong order.
    if (condition == "outer") logging::LogWarning("inner");
  }));
  subscriptions_.Add(logging::Subscribe([&](std::string_view condition, std::string_view, LogType) {
    calls.push_back("b " + std::string(condition));
  }));
  logging::LogInfo("outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"a outer", "b outer", "a inner", "b inner"}));
  EXPECT_EQ(written_, (std::vector<std::string>{"INFO: outer", "WARNING: inner"}));
}

TEST_F(LogStream, HandlerThatLogsForEveryMessageStopsAtTheDepthLimit) {
  std::size_t calls = 0;
  subscriptions_.Add(logging::Subscribe([&](std::string_view, std::string_view, LogType) {
    ++calls;
    logging::LogInfo("echo");
  }));
  logging::LogInfo("start");
  // The first message is delivered at depth zero and each echo one level deeper. With a limit of
  // 3, say, that is "start" plus three echoes, four calls; the next echo is not delivered.
  EXPECT_EQ(calls, logging::kMaxHandlerDepth + 1);
  ASSERT_FALSE(written_.empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // last line written is the warning that the chain was cut.
  EXPECT_EQ(written_.back().rfind("WARNING: ", 0), 0u) << written_.back();

  // With the echoing handler gone, an ordinary message must arrive again, which shows that
  // reaching the limit leaves no lasting state.
  subscriptions_.Clear();
  std::vector<Received> received;
  Record(received);
  logging::LogInfo("after");
  EXPECT_EQ(received, (std::vector<Received>{{"after", "", LogType::Info}}));
}

TEST_F(LogStream, ThrowingHandlerDoesNotStopTheOthersNorReachTheCaller) {
  // Subscribed before the recorder, so the recorder gets the message only if delivery carries on
  // after the throw.
  subscriptions_.Add(logging::Subscribe(
      [](std::string_view, std::string_view, LogType) { throw std::runtime_error("handler"); }));
  std::vector<Received> received;
  Record(received);
  EXPECT_NO_THROW(logging::LogInfo("message"));
  // The report about the failing handler goes to the sink and not to handlers, so the recorder has
  // just the message itself. Sending it to them would make the same handler throw again.
  EXPECT_EQ(received.size(), 1u);
  ASSERT_EQ(written_.size(), 2u);
  EXPECT_EQ(written_[1], "ERROR: a log handler threw: std::runtime_error: handler");
}

TEST_F(LogStream, SinkThatLogsDoesNotRecurse) {
  int sink_calls = 0;
  logging::SetOutputSink([&](LogType, std::string_view) {
    ++sink_calls;
    logging::LogInfo("from the sink");
  });
  std::vector<Received> received;
  Record(received);
  logging::LogInfo("message");
  // A message logged from inside the sink skips the sink, which prevents endless recursion, but
  // handlers still receive it after the one being written.
  EXPECT_EQ(sink_calls, 1);
  EXPECT_EQ(received, (std::vector<Received>{{"message", "", LogType::Info},
                                             {"from the sink", "", LogType::Info}}));
}

namespace sample {
// A type of the test's own, to show that the logged name is that of the thrown class with its
// namespaces, not of its standard base.
struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace sample

TEST_F(LogStream, LogExceptionNamesTheTypeAndWhat) {
  struct Case {
    std::exception_ptr error;
    std::string condition;
  };
  // The int has no what() text, so its line can name the type only.
  const Case cases[] = {
      {std::make_exception_ptr(std::runtime_error("boom")), "std::runtime_error: boom"},
      {std::make_exception_ptr(sample::ConfigError("no level")),
       "(anonymous namespace)::sample::ConfigError: no level"},
      {std::make_exception_ptr(7), "unknown exception of type int"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    std::vector<Received> received;
    rx::Disposable subscription =
        logging::Subscribe([&](std::string_view condition, std::string_view trace, LogType type) {
          received.push_back({std::string(condition), std::string(trace), type});
        });
    logging::LogException(c.error);
    subscription.Dispose();
    EXPECT_EQ(received, (std::vector<Received>{{c.condition, "", LogType::Exception}}));
  }
}

TEST_F(LogStream, LogExceptionOfAReferenceUsesTheDynamicTypeAndNullLogsNothing) {
  std::vector<Received> received;
  Record(received);
  const sample::ConfigError error("bad file");
  // The cast hides the derived type from the compiler, so the name has to come from run-time type
  // information.
  logging::LogException(static_cast<const std::exception&>(error));
  logging::LogException(std::exception_ptr());
  EXPECT_EQ(received,
            (std::vector<Received>{
                {"(anonymous namespace)::sample::ConfigError: bad file", "", LogType::Exception}}));
}

async::Task<> FailAfterStarting() {
  throw std::runtime_error("level file missing");
  // Never reached, but it makes the function a coroutine. Without it the exception would leave the
  // call itself instead of being held by the task.
  co_return;
}

TEST_F(LogStream, ErrorOfAForgottenTaskReachesTheStreamOnceInstalled) {
  std::vector<Received> received;
  Record(received);
  // Has to come before Forget: the task fails with nobody awaiting it, and the hook is what
  // carries its error to the log.
  logging::InstallAsUnhandledErrorHandler();
  async::Forget(FailAfterStarting());
  EXPECT_EQ(
      received,
      (std::vector<Received>{{"std::runtime_error: level file missing", "", LogType::Exception}}));
  EXPECT_EQ(written_,
            (std::vector<std::string>{"EXCEPTION: std::runtime_error: level file missing"}));
}

TEST_F(LogStream, MessagesFromManyThreadsAreEachDeliveredOnceInTheirThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);
  // Messages look like "2 17", thread then counter. Neither this handler nor the fixture's sink
  // takes a lock, so the test depends on the logger running them one at a time.
  subscriptions_.Add(logging::Subscribe([&](std::string_view condition, std::string_view, LogType) {
    const auto space = condition.find(' ');
    const int thread = std::stoi(std::string(condition.substr(0, space)));
    seen[thread].push_back(std::stoi(std::string(condition.substr(space + 1))));
  }));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing t while the threads
    // run.
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i)
        logging::LogInfo(std::to_string(t) + " " + std::to_string(i));
    });
  }
  // Joining first means that no thread is still logging when the results are read.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    std::vector<int> expected(kPerThread);
    for (int i = 0; i < kPerThread; ++i) expected[i] = i;
    // Order is required within a thread only; how the threads interleave is left open.
    EXPECT_EQ(seen[t], expected) << "thread " << t;
  }
  EXPECT_EQ(written_.size(), static_cast<std::size_t>(kThreads * kPerThread));
}

}  // namespace
