/*
 * Exercises a size-limited stack, the text forms of a log message, and the static log facade that
 * buffers messages. In the facade tests, Init puts an object into the fixture's engine that
 * listens to the logging channel. What passes the filter is read back through CurrentMessages,
 * newest first. LogCapture records what is written out, so a test can tell buffered messages from
 * emitted lines. The facade is reached through static calls and its state is shared between tests,
 * so the fixture resets it after each one.
 */
#include "frame/tidewell_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "frame/extended_stack.h"
#include "log_capture.h"
#include "logging/log.h"

namespace {

using frame_test::LogCapture;
using frame_test::LoggedLine;
using logging::LogType;
using Tidewell::Utils::ExtendedStack;
using Tidewell::Utils::TidewellLog;

// Reduces the buffer to its condition texts in buffer order, so that one vector comparison checks
// content and order together.
std::vector<std::string> Conditions() {
  std::vector<std::string> out;
  for (const auto& m : TidewellLog::CurrentMessages()) out.push_back(m->Condition);
  return out;
}

// ---------------------------------------------------------------- ExtendedStack

TEST(ExtendedStack, CapacityDropsTheFarEnd) {
  ExtendedStack<std::string> stack(2);
  stack.Push("a");
  stack.Push("b");
  // The stack is already full at two, so putting c on top pushes a out at the bottom.
  stack.Push("c");
  EXPECT_EQ(stack.ToArray(), (std::vector<std::string>{"c", "b"}));
  // Add works at the opposite end from Push: d goes in at the bottom, and the overflow now comes
  // off the top, where c was.
  stack.Add("d");
  EXPECT_EQ(stack.ToArray(), (std::vector<std::string>{"b", "d"}));
}

TEST(ExtendedStack, CapacityEdgeCases) {
  struct Case {
    int capacity;
    std::vector<std::string> pushes;
    std::vector<std::string> expected;
  };
  // Capacity 0 is legal and keeps nothing, while a negative capacity throws. The last row stays
  // below its limit and shows that ToArray reads from the top down.
  const Case cases[] = {
      {0, {"a", "b"}, {}},
      {1, {"a", "b"}, {"b"}},
      {3, {"a", "b"}, {"b", "a"}},
  };
  for (const auto& c : cases) {
    ExtendedStack<std::string> stack(c.capacity);
    for (const auto& p : c.pushes) stack.Push(p);
    EXPECT_EQ(stack.ToArray(), c.expected) << "capacity " << c.capacity;
  }
  // The default limit is the largest 32-bit signed value, so a default stack has no practical
  // bound.
  EXPECT_EQ(ExtendedStack<std::string>().MaxSize(), 2147483647);
  EXPECT_THROW(ExtendedStack<std::string>(-1), Tidewell::Common::ArgumentError);
}

TEST(ExtendedStack, EmptyStackReadsAndFailures) {
  ExtendedStack<std::shared_ptr<int>> stack(4);
  // Peek on an empty stack returns a null pointer instead of throwing. Pop and PushOverride need
  // an element and throw without one.
  EXPECT_EQ(stack.Peek(), nullptr);
  EXPECT_THROW(stack.Pop(), Tidewell::Common::InvalidOperationError);
  EXPECT_THROW(stack.PushOverride(std::make_shared<int>(1)),
               Tidewell::Common::InvalidOperationError);
  auto one = std::make_shared<int>(1);
  auto two = std::make_shared<int>(2);
  stack.Push(one);
  // Replaces the top element instead of adding one: the count stays 1 and the next Pop gives two,
  // not one.
  stack.PushOverride(two);
  EXPECT_EQ(stack.Count(), 1);
  EXPECT_EQ(stack.Pop(), two);
  EXPECT_EQ(stack.Count(), 0);
}

TEST(ExtendedStack, RemoveTakesTheFirstOccurrenceFromTheTop) {
  ExtendedStack<std::string> stack;
  for (const char* s : {"x", "y", "x"}) stack.Add(s);  // top to bottom: x y x
  stack.Push("top");
  // The stack reads top, x, y, x at this point. The search runs from the top, so the upper x goes
  // and the one at the bottom stays.
  EXPECT_TRUE(stack.Remove("x"));
  EXPECT_EQ(stack.ToArray(), (std::vector<std::string>{"top", "y", "x"}));
  EXPECT_FALSE(stack.Remove("absent"));
  EXPECT_TRUE(stack.Contains("y"));
}

TEST(ExtendedStack, RemoweAllJudgesASnapshotAndNoPredicateClears) {
  ExtendedStack<std::string> stack;
  for (const char* s : {"keep", "drop", "drop", "keep2"}) stack.Add(s);
  int calls = 0;
  // Two matching neighbours are the case where removing during the walk could skip an element.
  // Four calls for four elements show that each one is judged once.
  stack.RemoweAll([&](const std::string& s) {
    ++calls;
    return s == "drop";
  });
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(stack.ToArray(), (std::vector<std::string>{"keep", "keep2"}));
  stack.RemoweAll();
  EXPECT_EQ(stack.Count(), 0);
}

// ---------------------------------------------------------------- Message

TEST(TidewellLogMessage, TextAndColouredTextByType) {
  struct Case {
    LogType type;
    const char* text;
    const char* colour;
  };
  // The last row casts 9 to the enum to reach the fallback: the number itself goes into the
  // brackets and the colour is gray. Info is the type whose label differs from its name, since it
  // prints as Log.
  const Case cases[] = {
      {LogType::Error, "[Error] c : s", "red"},
      {LogType::Assert, "[Assert] c : s", "gray"},
      {LogType::Warning, "[Warning] c : s", "yellow"},
      {LogType::Info, "[Log] c : s", "gray"},
      {LogType::Exception, "[Exception] c : s", "red"},
      {static_cast<LogType>(9), "[9] c : s", "gray"},
  };
  for (const auto& c : cases) {
    const TidewellLog::Message m(c.type, "c", "s");
    EXPECT_EQ(m.ToString(), c.text);
    // The colour tag encloses the complete plain text, including the bracketed type label.
    EXPECT_EQ(m.ToColoredString(), std::string("<color=") + c.colour + ">" + c.text + "</color>");
  }
}

// ---------------------------------------------------------------- facade

class TidewellLogFacade : public ::testing::Test {
 protected:
  // gtest calls TearDown before it destroys the fixture's members, so the reset runs while engine_
  // is still alive. Without it, a buffer or filter left by one test could show up in the next.
  void TearDown() override { TidewellLog::ResetForTests(); }
  engine::Engine engine_;
};

TEST_F(TidewellLogFacade, TheShippedGateEmitsNothingAndBuffersNothing) {
  // With the gate closed the calls neither write a line nor reach the listener that Init sets up,
  // so the capture and the buffer both stay empty.
  LogCapture capture(/*open_gate=*/false);
  TidewellLog::Init();
  TidewellLog::LogError("x");
  TidewellLog::Log("info");
  TidewellLog::LogWarningFormat("w {0}", 1);
  TidewellLog::LogException(std::runtime_error("boom"));
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(TidewellLog::CurrentMessages().empty());
}

TEST_F(TidewellLogFacade, AnOpenGateSendsEachOperationAtItsLevel) {
  // Init is not called here: the static calls write their lines without a facade object in the
  // engine.
  LogCapture capture;
  TidewellLog::Log("plain");
  TidewellLog::Log(42);
  TidewellLog::Log("with context", &engine_.CreateObject("context"));
  TidewellLog::LogWarning("careful");
  TidewellLog::LogError("bad");
  TidewellLog::LogFormat("{0} of {1}", 1, 2);
  TidewellLog::LogWarningFormat("{0}", "w");
  TidewellLog::LogErrorFormat("Index is {0} but args count is {1}", 2u, 2);
  // A malformed format neither throws nor loses the line. The raw format is logged with the reason
  // after it, and 7 is the zero-based index of the brace in the text.
  TidewellLog::LogErrorFormat("broken {", 1);
  TidewellLog::LogException(Tidewell::Common::InvalidOperationError("nope"));
  // Comparing the whole list checks level, text, order and count at once, so an extra line would
  // fail too.
  const std::vector<LoggedLine> expected = {
      {LogType::Info, "plain"},
      {LogType::Info, "42"},
      {LogType::Info, "with context"},
      {LogType::Warning, "careful"},
      {LogType::Error, "bad"},
      {LogType::Info, "1 of 2"},
      {LogType::Warning, "w"},
      {LogType::Error, "Index is 2 but args count is 2"},
      {LogType::Error,
       "broken { [format error: malformed placeholder at position 7 of the format \"broken {\"]"},
      {LogType::Exception, "Tidewell::Common::InvalidOperationError: nope"},
  };
  EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(TidewellLogFacade, InitCreatesAPersistentObjectAndSilencesTheEngineLogger) {
  LogCapture capture;
  TidewellLog::Init();
  auto* facade = engine_.FindObjectOfType<TidewellLog>();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->Owner().Name(), "TidewellLog [Created in runtime]");
  EXPECT_EQ(facade->Owner().GetScene(), &engine_.PersistentScene());
  EXPECT_TRUE(TidewellLog::HandlingEnabled());
  EXPECT_EQ(TidewellLog::LogFilter(), LogType::Error);
  EXPECT_FALSE(TidewellLog::GUIEnabled());
  EXPECT_FALSE(logging::LoggerEnabled());
  logging::LogError("engine-level");
  // Switching the engine logger off stops the output but not the listening: the same call leaves
  // zero written lines and one buffered message.
  EXPECT_EQ(capture.Written(), 0);
  EXPECT_EQ(Conditions(), std::vector<std::string>{"engine-level"});

  TidewellLog::Init();  // a second call while the object lives changes nothing
  EXPECT_EQ(engine_.FindObjectsOfType<TidewellLog>().size(), 1u);
  EXPECT_EQ(Conditions(), std::vector<std::string>{"engine-level"});
}

TEST_F(TidewellLogFacade, FilterDecidesWhatIsBufferedExceptExceptions) {
  struct Case {
    LogType filter;
    std::vector<std::string> buffered;  // newest first, out of one message of each type
  };
  // The filter is a threshold along the order error, assert, warning, info. With Warning set, the
  // info message is dropped and the three before it are kept. Exceptions get through at all four
  // settings.
  const Case cases[] = {
      {LogType::Error, {"exception", "error"}},
      {LogType::Assert, {"exception", "assert", "error"}},
      {LogType::Warning, {"exception", "warning", "assert", "error"}},
      {LogType::Info, {"exception", "info", "warning", "assert", "error"}},
  };
  TidewellLog::Init();
  for (const auto& c : cases) {
    // Init runs once for the whole table, so the buffer has to be emptied here or the previous
    // row's messages would be counted again.
    TidewellLog::Clear();
    TidewellLog::SetLogFilter(c.filter);
    logging::Log(LogType::Error, "error");
    logging::Log(LogType::Assert, "assert");
    logging::Log(LogType::Warning, "warning");
    logging::Log(LogType::Info, "info");
    logging::Log(LogType::Exception, "exception");
    EXPECT_EQ(Conditions(), c.buffered) << "filter " << static_cast<int>(c.filter);
  }
}

TEST_F(TidewellLogFacade, BufferKeepsTheNewestHundredNewestFirst) {
  TidewellLog::Init();
  // 150 messages go into a buffer of 100, so the oldest fifty, m0 to m49, are dropped and m50 is
  // left at the back.
  for (int i = 0; i < 150; ++i) logging::LogError("m" + std::to_string(i));
  const auto messages = TidewellLog::CurrentMessages();
  ASSERT_EQ(messages.size(), 100u);
  EXPECT_EQ(messages.front()->Condition, "m149");
  EXPECT_EQ(messages.back()->Condition, "m50");
  EXPECT_EQ(messages.front()->Type, LogType::Error);
}

TEST_F(TidewellLogFacade, StackTracesAreKept) {
  TidewellLog::Init();
  // The third argument is the stack trace, which ToString puts after the condition.
  logging::Log(LogType::Exception, "crash", "at Frame()");
  ASSERT_EQ(TidewellLog::CurrentMessages().size(), 1u);
  EXPECT_EQ(TidewellLog::CurrentMessages()[0]->ToString(), "[Exception] crash : at Frame()");
}

TEST_F(TidewellLogFacade, RemoveAllWithAndWithoutPredicate) {
  TidewellLog::Init();
  for (const char* m : {"a1", "b1", "a2"}) logging::LogError(m);
  // Calling front() needs a non-empty condition, which holds for the three messages sent above.
  TidewellLog::RemoveAll([](const TidewellLog::Message& m) { return m.Condition.front() == 'a'; });
  EXPECT_EQ(Conditions(), std::vector<std::string>{"b1"});
  logging::LogError("c1");
  TidewellLog::RemoveAll();
  EXPECT_TRUE(Conditions().empty());
}

TEST_F(TidewellLogFacade, HandlingSwitchSubscribesOnceAndDestructionStopsIt) {
  TidewellLog::Init();
  // Init has already enabled handling, so these two calls repeat it. A second subscription would
  // put the message into the buffer twice.
  TidewellLog::SetHandlingEnabled(true);
  TidewellLog::SetHandlingEnabled(true);
  logging::LogError("once");
  EXPECT_EQ(Conditions(), std::vector<std::string>{"once"});
  TidewellLog::SetHandlingEnabled(false);
  logging::LogError("ignored");
  EXPECT_EQ(Conditions(), std::vector<std::string>{"once"});
  // Handling is switched on again so that the destruction below, and not the switch, is what ends
  // the listening.
  TidewellLog::SetHandlingEnabled(true);

  engine_.Destroy(engine_.FindObjectOfType<TidewellLog>()->Owner());
  // The engine is stepped before the checks so that the destruction has been carried out by then.
  engine_.Step(0.016);
  EXPECT_FALSE(TidewellLog::HandlingEnabled());
  logging::LogError("after destruction");
  // The buffer outlives the object: the earlier message can still be read, and the later one was
  // not added.
  EXPECT_EQ(Conditions(), std::vector<std::string>{"once"});
  TidewellLog::Init();  // the object is gone: a new one is made
  EXPECT_NE(engine_.FindObjectOfType<TidewellLog>(), nullptr);
  EXPECT_TRUE(TidewellLog::HandlingEnabled());
}

TEST_F(TidewellLogFacade, AnExtraFacadeComponentDoesNotEndTheListening) {
  TidewellLog::Init();
  auto& other = engine_.CreateObject("other");
  // This second component is not the one Init made, so destroying its object must leave the first
  // one's subscription in place.
  other.AddComponent<TidewellLog>();
  engine_.Destroy(other);
  engine_.Step(0.016);
  EXPECT_TRUE(TidewellLog::HandlingEnabled());
}

}  // namespace
