/*
 * Tests single delegates and the multicast list built from them. A delegate is bound to an object
 * and method, a free function or a callable, and its equality decides which entry a multicast
 * removes. Targets that are engine objects or shared pointers are tracked, so a call after their
 * end does nothing, while an empty delegate throws. A multicast call works through the handlers in
 * the order they were added.
 */
#include "frame/delegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "frame/multicast_delegate.h"

namespace delegate_test {

using Tidewell::Common::Delegate;
using Tidewell::Common::MulticastDelegate;
using IntHandler = Delegate<void(int)>;

struct Recorder {
  std::vector<std::string> calls;
  void OnValue(int v) { calls.push_back("value " + std::to_string(v)); }
  void OnOther(int v) { calls.push_back("other " + std::to_string(v)); }
};

struct Base {
  virtual ~Base() = default;
  virtual void Handle(int) { ++base_calls; }
  int base_calls = 0;
};
// Placed before Base in Derived, so the Base part normally sits at another address than the whole
// object. Delegates that compared raw addresses would then take one target for two.
struct Mixin {
  virtual ~Mixin() = default;
  int padding = 0;
};
struct Derived : Mixin, Base {
  void Handle(int) override { ++derived_calls; }
  int derived_calls = 0;
};

class Listener : public engine::Behaviour {
 public:
  void OnValue(int v) { seen.push_back(v); }
  std::vector<int> seen;
};

// A global, since a delegate bound to a free function has no target object that could hold the
// count. The test that uses it sets it to 0 first.
int g_free_calls = 0;
void FreeHandler(int) {
  ++g_free_calls;
}

TEST(DelegateIdentity, SameObjectAndMethodAreEqualOtherwiseNot) {
  Recorder a, b;
  EXPECT_EQ(IntHandler::Bind<&Recorder::OnValue>(a), IntHandler::Bind<&Recorder::OnValue>(a));
  EXPECT_FALSE(IntHandler::Bind<&Recorder::OnValue>(a) == IntHandler::Bind<&Recorder::OnValue>(b));
  EXPECT_FALSE(IntHandler::Bind<&Recorder::OnValue>(a) == IntHandler::Bind<&Recorder::OnOther>(a));
  EXPECT_EQ(IntHandler::Bind<&FreeHandler>(), IntHandler::Bind<&FreeHandler>());
}

TEST(DelegateIdentity, CallablesEqualOnlyTheirOwnCopies) {
  auto lambda = [](int) {};
  IntHandler first = IntHandler::FromCallable(lambda);
  IntHandler copy = first;
  EXPECT_EQ(first, copy);
  // Wrapping the same lambda twice gives two identities. To remove a callable later, the caller
  // must keep the delegate or a copy of it.
  EXPECT_FALSE(first == IntHandler::FromCallable(lambda));
}

TEST(DelegateIdentity, ATargetSeenThroughItsDeclaringBaseIsOneTarget) {
  Derived d;
  Base& as_base = d;
  auto through_derived = IntHandler::Bind<&Base::Handle>(d);
  auto through_base = IntHandler::Bind<&Base::Handle>(as_base);
  // One delegate was bound through Derived and the other through Base, and both must settle on the
  // same target address.
  EXPECT_EQ(through_derived, through_base);
  through_base(1);  // virtual: the override runs
  EXPECT_EQ(d.derived_calls, 1);
  EXPECT_EQ(d.base_calls, 0);
}

TEST(DelegateNames, PrintTypeDotMethod) {
  Recorder r;
  EXPECT_EQ(IntHandler::Bind<&Recorder::OnValue>(r).ToString(), "delegate_test::Recorder.OnValue");
  Derived d;
  EXPECT_EQ(IntHandler::Bind<&Derived::Handle>(d).ToString(), "delegate_test::Derived.Handle");
  EXPECT_EQ(IntHandler::Bind<&FreeHandler>().ToString(), "delegate_test.FreeHandler");
  auto named = IntHandler::FromCallable([](int) {}, "Anonymous");
  EXPECT_EQ(named.MethodName(), "Anonymous");
  EXPECT_FALSE(named.DeclaringTypeName().empty());
}

TEST(DelegateCalls, EmptyDelegateThrowsBoundOnesCall) {
  IntHandler empty;
  EXPECT_FALSE(empty);
  // Unlike a delegate whose target has gone, one that was never bound throws when called.
  EXPECT_THROW(empty(1), std::bad_function_call);
  g_free_calls = 0;
  IntHandler::Bind<&FreeHandler>()(3);
  EXPECT_EQ(g_free_calls, 1);
  auto doubled = Delegate<int(int)>::FromCallable([](int v) { return v * 2; });
  EXPECT_EQ(doubled(21), 42);
}

TEST(DelegateCalls, AFreedEngineObjectIsNoLongerCalled) {
  engine::Engine e;
  auto& object = e.CreateObject("listener");
  auto& listener = object.AddComponent<Listener>();
  auto handler = IntHandler::Bind<&Listener::OnValue>(listener);
  handler(1);
  EXPECT_EQ(listener.seen, std::vector<int>{1});
  EXPECT_TRUE(handler.IsTargetAlive());
  e.Destroy(object);
  e.Step(0.016);
  // The listener reference dangles from here on, so the test asks the delegate and no longer reads
  // the seen list.
  EXPECT_FALSE(handler.IsTargetAlive());
  handler(2);  // must not touch freed memory
  // A callable without a tracked target counts as alive and returns its value as usual.
  auto returning = Delegate<int()>::FromCallable([] { return 7; });
  EXPECT_EQ(returning(), 7);
}

TEST(DelegateCalls, AnExpiredSharedTargetIsNoLongerCalled) {
  auto recorder = std::make_shared<Recorder>();
  auto handler = IntHandler::Bind<&Recorder::OnValue>(recorder);
  // Binding through the shared pointer or through the object gives equal delegates, so either form
  // can remove the other.
  EXPECT_EQ(handler, IntHandler::Bind<&Recorder::OnValue>(*recorder));
  handler(1);
  EXPECT_EQ(recorder->calls.size(), 1u);
  // Drops the last owner. The delegate does not keep its target alive, so the call below must do
  // nothing.
  recorder.reset();
  EXPECT_FALSE(handler.IsTargetAlive());
  handler(2);
}

TEST(MulticastDelegate, CallsInOrderAndRemovesTheLastEqualOne) {
  Recorder r;
  MulticastDelegate<void(int)> event;
  auto value = IntHandler::Bind<&Recorder::OnValue>(r);
  auto other = IntHandler::Bind<&Recorder::OnOther>(r);
  event += value;
  event += other;
  event += value;
  event(1);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"value 1", "other 1", "value 1"}));
  // The list is value, other, value, and removal takes the last match, leaving value, other.
  // Taking the first would leave other, value and reverse the next output.
  event -= value;
  r.calls.clear();
  event(2);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"value 2", "other 2"}));
  Recorder stranger;
  // Same method but another object, so nothing matches and the count stays at 2. Adding an empty
  // delegate below is ignored as well.
  event -= IntHandler::Bind<&Recorder::OnValue>(stranger);
  EXPECT_EQ(event.Count(), 2u);
  event.Add(IntHandler());
  EXPECT_EQ(event.Count(), 2u);
}

TEST(MulticastDelegate, ACallUsesTheListAsItWasWhenItBegan) {
  MulticastDelegate<void(int)> event;
  std::vector<std::string> calls;
  IntHandler second = IntHandler::FromCallable([&](int) { calls.push_back("second"); });
  IntHandler late = IntHandler::FromCallable([&](int) { calls.push_back("late"); });
  // Changes the list in the middle of a call. That call still runs "second" and does not run
  // "late"; the changes take effect with the next call.
  IntHandler first = IntHandler::FromCallable([&](int) {
    calls.push_back("first");
    event -= second;
    event += late;
  });
  event += first;
  event += second;
  event(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  event(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(MulticastDelegate, AThrowingHandlerEndsTheCall) {
  MulticastDelegate<void(int)> event;
  int after = 0;
  event += IntHandler::FromCallable([](int) { throw std::runtime_error("boom"); });
  event += IntHandler::FromCallable([&](int) { ++after; });
  EXPECT_THROW(event(0), std::runtime_error);
  // The exception leaves the multicast call directly, so handlers further down the list are not
  // reached.
  EXPECT_EQ(after, 0);
}

}  // namespace delegate_test
