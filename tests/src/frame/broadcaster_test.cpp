/*
 * Exercises an event hub that keeps ordered listeners per integer code, in one global collection
 * and one per scene object, and the argument pack passed to them. The fixture uses the
 * process-wide hub; its listeners write their names into a shared list, which the tests compare
 * with the expected call order. Diagnostics are checked through a log capture created inside the
 * tests concerned. The last group reads arguments by cursor, index and type without involving the
 * hub.
 */
#include "frame/broadcaster.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "log_capture.h"

namespace broadcaster_test {

using frame_test::ErrorLine;
using frame_test::LogCapture;
using frame_test::LoggedLine;
using Tidewell::Utils::Broadcaster;
using Tidewell::Utils::EventListener;
using Tidewell::Utils::EventParams;

// The expected log texts below spell this code out as -1, so they depend on its value.
constexpr int kCode = BroadcasterEventCodes::LoadingQueueFinished;
constexpr int kOther = 7;

struct Listener {
  std::string name;
  // Borrowed from the fixture, which has to outlive every call; the suffix added by OnSecond tells
  // the two handlers apart.
  std::vector<std::string>* calls;
  void OnEvent(EventParams) { calls->push_back(name); }
  void OnSecond(EventParams) { calls->push_back(name + " second"); }
};

class BroadcasterTest : public ::testing::Test {
 protected:
  // The hub outlives the fixture, so handlers left behind would refer to destroyed listeners and
  // could run in a later test.
  void TearDown() override { hub_.ClearAndRemoveAllListeners(); }

  // Builds a new handler on each call. Removal works with such a handler because two of them bound
  // to the same object and method count as equal.
  EventListener Handler(Listener& l) { return EventListener::Bind<&Listener::OnEvent>(l); }

  Broadcaster& hub_ = Broadcaster::Instance();
  std::vector<std::string> calls_;
  Listener a_{"a", &calls_};
  Listener b_{"b", &calls_};
};

TEST_F(BroadcasterTest, GlobalInvokeCallsListenersInOrderAndNothingWithoutThem) {
  LogCapture capture;
  hub_.Invoke(kCode);
  EXPECT_TRUE(calls_.empty());
  hub_.AddListener(kCode, Handler(a_));
  hub_.AddListener(kCode, Handler(b_));
  hub_.AddListener(kCode, Handler(a_));  // twice: called twice
  hub_.Invoke(kCode);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "a"}));
  calls_.clear();
  hub_.Invoke(kOther);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(capture.Lines().empty());
}

// From a, b, a the removal of a takes the last one and leaves a, b; taking the first would leave
// b, a.
TEST_F(BroadcasterTest, RemoveTakesTheLastOccurrenceAndDropsEmptyEntries) {
  hub_.AddListener(kCode, Handler(a_));
  hub_.AddListener(kCode, Handler(b_));
  hub_.AddListener(kCode, Handler(a_));
  hub_.RemoveListener(kCode, Handler(a_));
  hub_.Invoke(kCode);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));
  // SetListener with false removes and with true adds. Once its last listener goes, the code's
  // entry disappears and Find returns null, and a later add creates it again.
  hub_.SetListener(false, kCode, Handler(a_));
  hub_.SetListener(false, kCode, Handler(b_));
  EXPECT_EQ(hub_.DefaultEventCollection().Find(kCode), nullptr);
  hub_.SetListener(true, kCode, Handler(b_));
  calls_.clear();
  hub_.Invoke(kCode);
  EXPECT_EQ(calls_, std::vector<std::string>{"b"});
}

// Changes made during an invocation show only in the next one: b still runs although adder has
// just removed it, and late, added in the same call, does not.
TEST_F(BroadcasterTest, AnInvocationUsesTheListenersAsTheyWereWhenItBegan) {
  EventListener late = EventListener::FromCallable([&](EventParams) { calls_.push_back("late"); });
  EventListener adder = EventListener::FromCallable([&](EventParams) {
    calls_.push_back("adder");
    hub_.AddListener(kCode, late);
    hub_.RemoveListener(kCode, Handler(b_));
  });
  hub_.AddListener(kCode, adder);
  hub_.AddListener(kCode, Handler(b_));
  hub_.Invoke(kCode);
  EXPECT_EQ(calls_, (std::vector<std::string>{"adder", "b"}));
  calls_.clear();
  // Without this, the second invocation would run adder again and register late a second time.
  hub_.RemoveListener(kCode, adder);
  hub_.Invoke(kCode);
  EXPECT_EQ(calls_, std::vector<std::string>{"late"});
}

// Clearing from inside a listener leaves the current run intact, so a is still called; only the
// next Invoke finds nothing.
TEST_F(BroadcasterTest, AListenerThatClearsEverythingDoesNotCutTheRunningInvocation) {
  hub_.AddListener(kCode, EventListener::FromCallable([&](EventParams) {
                     calls_.push_back("clearer");
                     hub_.ClearAndRemoveAllListeners();
                   }));
  hub_.AddListener(kCode, Handler(a_));
  hub_.Invoke(kCode);
  EXPECT_EQ(calls_, (std::vector<std::string>{"clearer", "a"}));
  calls_.clear();
  hub_.Invoke(kCode);
  EXPECT_TRUE(calls_.empty());
}

// The exception reaches the caller of Invoke, and the listeners after the throwing one are
// skipped.
TEST_F(BroadcasterTest, AThrowingListenerEndsTheInvocation) {
  hub_.AddListener(kCode, EventListener::FromCallable(
                              [](EventParams) { throw std::runtime_error("listener failed"); }));
  hub_.AddListener(kCode, Handler(a_));
  EXPECT_THROW(hub_.Invoke(kCode), std::runtime_error);
  EXPECT_TRUE(calls_.empty());
}

// The same reader runs twice and gets 5 both times, since each call starts with a cursor at the
// first argument. A shared cursor would give 5, 6.
TEST_F(BroadcasterTest, ListenersGetTheirOwnCursor) {
  std::vector<int> seen;
  auto reader =
      EventListener::FromCallable([&](EventParams args) { seen.push_back(args.Next<int>()); });
  hub_.AddListener(kCode, reader);
  hub_.AddListener(kCode, reader);
  hub_.Invoke(kCode, EventParams::Of(5, 6));
  EXPECT_EQ(seen, (std::vector<int>{5, 5}));
}

// Each Invoke reaches only its own collection, and the count of 2 covers x and y but not the
// global collection.
TEST_F(BroadcasterTest, PerObjectCollectionsAreSeparateFromTheGlobalOne) {
  engine::Engine e;
  auto& x = e.CreateObject("x");
  auto& y = e.CreateObject("y");
  LogCapture capture;
  hub_.AddListener(&x, kCode, Handler(a_));
  hub_.AddListener(&y, kCode, Handler(b_));
  hub_.AddListener(kCode, EventListener::Bind<&Listener::OnSecond>(a_));
  hub_.Invoke(&x, kCode, true);
  hub_.Invoke(&y.GetTransform(), kCode, true);  // a component reaches its scene object
  hub_.Invoke(kCode);
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "a second"}));
  EXPECT_EQ(hub_.ObjectCollectionCount(), 2u);
  EXPECT_TRUE(capture.Lines().empty());
}

// There are two different diagnostics: one for an object with no collection at all, one for an
// object whose collection lacks this code. Both appear only when a receiver is required.
TEST_F(BroadcasterTest, PerObjectInvokeLogsMissingReceiversOnlyWhenRequired) {
  engine::Engine e;
  auto& x = e.CreateObject("Player");
  LogCapture capture;
  struct Case {
    const char* name;
    bool other_code_registered;
    bool require;
    std::vector<LoggedLine> expected;
  };
  const std::vector<Case> cases = {
      {"collection dropped",
       false,
       true,
       {ErrorLine("Target game object Player doesn't registered")}},
      {"collection dropped, not required", false, false, {}},
      {"other code remains",
       true,
       true,
       {ErrorLine(
           "Unable to find any event with code -1 that is registered for game object Player")}},
      {"other code remains, not required", true, false, {}},
  };
  for (const auto& c : cases) {
    hub_.ClearAndRemoveAllListeners();
    capture.Clear();
    if (c.other_code_registered) hub_.AddListener(&x, kOther, Handler(b_));
    // Adding and then removing the only kCode listener drops the whole collection, unless the
    // kOther listener keeps it alive.
    hub_.AddListener(&x, kCode, Handler(a_));
    hub_.RemoveListener(&x, kCode, Handler(a_));
    hub_.Invoke(&x, kCode, c.require);
    EXPECT_EQ(capture.Lines(), c.expected) << c.name;
    EXPECT_EQ(hub_.ObjectCollectionCount(), c.other_code_registered ? 1u : 0u) << c.name;
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(BroadcasterTest, NullTargetsAreLoggedAndIgnored) {
  LogCapture capture;
  // Typed pointers pick the overload; a bare nullptr would fit both the scene object and the
  // component versions.
  const engine::SceneObject* no_object = nullptr;
  const engine::Component* no_component = nullptr;
  hub_.AddListener(no_object, kCode, Handler(a_));
  hub_.RemoveListener(no_object, kCode, Handler(a_));
  hub_.Invoke(no_object, kCode, true);
  hub_.Invoke(no_component, kCode, true);
  EXPECT_EQ(capture.Lines(),
            (std::vector<LoggedLine>{
                ErrorLine("Trying to add listener, but target game object in null"),
                ErrorLine("Trying to remove listener, but target game object in null"),
                ErrorLine("Target game object is null"),
                ErrorLine("Target component is null"),
            }));
  EXPECT_EQ(hub_.ObjectCollectionCount(), 0u);
}

// With the gate closed, the same null target that logs an error in the previous test produces no
// line, and neither does printing.
TEST_F(BroadcasterTest, TheShippedGateKeepsDiagnosticsSilent) {
  LogCapture capture(/*open_gate=*/false);
  hub_.Invoke(static_cast<const engine::SceneObject*>(nullptr), kCode, true);
  hub_.PrintListenersFor(kCode);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(BroadcasterTest, ListenersOfAFreedObjectStayUntilRemovedAndAreNotCalled) {
  struct Receiver : engine::Behaviour {
    int calls = 0;
    void OnEvent(EventParams) { ++calls; }
  };
  engine::Engine e;
  auto& holder = e.CreateObject("receiver");
  // The handler is kept because it is needed after its receiver is gone: it still matches the
  // stored entry, so RemoveListener can take it out.
  auto handler = EventListener::Bind<&Receiver::OnEvent>(holder.AddComponent<Receiver>());
  hub_.AddListener(kCode, handler);
  e.Destroy(holder);
  e.Step(0.016);
  hub_.Invoke(kCode);  // the freed receiver is skipped, not called
  // Skipping a dead receiver does not remove it; the entry stays until someone calls
  // RemoveListener.
  EXPECT_EQ(hub_.DefaultEventCollection().Find(kCode)->ListenerCount(), 1u);
  hub_.RemoveListener(kCode, handler);
  EXPECT_EQ(hub_.DefaultEventCollection().Find(kCode), nullptr);
}

// The text is the type name with its namespace, a dot and the method name, in order of
// registration, so renaming the namespace or Listener changes the expected lines.
TEST_F(BroadcasterTest, PrintListenersForNamesEachListener) {
  LogCapture capture;
  hub_.AddListener(kCode, Handler(a_));
  hub_.AddListener(kCode, EventListener::Bind<&Listener::OnSecond>(b_));
  hub_.PrintListenersFor(kCode);
  hub_.RemoveListener(kCode, Handler(a_));
  hub_.RemoveListener(kCode, EventListener::Bind<&Listener::OnSecond>(b_));
  hub_.PrintListenersFor(kCode);
  EXPECT_EQ(capture.Lines(), (std::vector<LoggedLine>{
                                 ErrorLine("broadcaster_test::Listener.OnEvent"),
                                 ErrorLine("broadcaster_test::Listener.OnSecond"),
                                 ErrorLine("No listeners for event with code -1"),
                             }));
}

// The per-object Invoke passes false, since a missing receiver is the expected state here.
TEST_F(BroadcasterTest, ClearAndRemoveAllListenersEmptiesEveryCollection) {
  engine::Engine e;
  auto& x = e.CreateObject("x");
  hub_.AddListener(kCode, Handler(a_));
  hub_.AddListener(&x, kCode, Handler(b_));
  hub_.ClearAndRemoveAllListeners();
  hub_.Invoke(kCode);
  hub_.Invoke(&x, kCode, false);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(hub_.DefaultEventCollection().IsEmpty());
  EXPECT_EQ(hub_.ObjectCollectionCount(), 0u);
}

// ---------------------------------------------------------------- EventParams

TEST(EventParams, CursorAndTypedReads) {
  LogCapture capture;
  EventParams args = EventParams::Of("a", 5);
  EXPECT_EQ(args.Next<std::string>(), "a");
  EXPECT_EQ(args.Next<int>(), 5);
  // Reading past the end gives the default value and logs an error, and the cursor still advances,
  // which is why it stands at 3 with only two arguments.
  EXPECT_EQ(args.Next<int>(), 0);
  EXPECT_EQ(capture.Lines(), std::vector<LoggedLine>{ErrorLine("Index is 2 but args count is 2")});
  EXPECT_EQ(args.CurrentPosition(), 3u);
  EXPECT_EQ(args.ElementAt<std::string>(1), "");  // 5 is not a text
  // For a pointer type the default after a type mismatch is null.
  EXPECT_EQ(args.ElementAt<std::shared_ptr<int>>(0), nullptr);
  // FirstOf searches by type from the start, unaffected by the spent cursor. The match is exact: 5
  // is not converted for FirstOf<double>, which returns 0.0.
  EXPECT_EQ(args.FirstOf<int>(), 5);
  EXPECT_EQ(args.FirstOf<double>(), 0.0);
}

TEST(EventParams, TheCursorMovesOnWhateverTheArgumentWas) {
  EventParams args = EventParams::Of(1.5, std::string("t"));
  EXPECT_EQ(args.Next<int>(), 0);  // a double, read as int: default, cursor moves on
  EXPECT_EQ(args.Next<std::string>(), "t");
}

// Reading through the copy leaves the original at its first argument.
TEST(EventParams, CopiesKeepTheirOwnCursor) {
  EventParams original = EventParams::Of(1, 2);
  EventParams copy = original;
  EXPECT_EQ(copy.Next<int>(), 1);
  EXPECT_EQ(copy.Next<int>(), 2);
  EXPECT_EQ(original.Next<int>(), 1);
}

TEST(EventParams, NoArgumentsAndIndexing) {
  LogCapture capture;
  for (EventParams none : {EventParams(), EventParams::Empty}) {
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_EQ(none.FirstOf<int>(), 0);
    EXPECT_EQ(none.Next<int>(), 0);
    EXPECT_TRUE(static_cast<std::vector<std::any>>(none).empty());
    // Indexing is strict where Next is lenient: an index out of range throws instead of returning
    // a default.
    EXPECT_THROW(none[0], std::out_of_range);
  }
  // One line per pass of the loop, from Next on an empty pack; FirstOf finds nothing without
  // logging.
  EXPECT_EQ(capture.Lines().size(), 2u);
  EventParams args = EventParams::Of(3, "x");
  EXPECT_EQ(std::any_cast<int>(args[0]), 3);
  EXPECT_EQ(std::any_cast<std::string>(args[1]), "x");
  // The index is checked at both ends, so a negative one throws as well.
  EXPECT_THROW(args[-1], std::out_of_range);
  EXPECT_THROW(args[2], std::out_of_range);
  int sum = 0;
  for (const std::any& a : EventParams::Of(1, 2, 3)) sum += std::any_cast<int>(a);
  EXPECT_EQ(sum, 6);
}

}  // namespace broadcaster_test
