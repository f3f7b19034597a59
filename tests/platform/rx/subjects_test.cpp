/*
 * Pins down what subscribers receive from the hand-driven sources: properties replay their value,
 * commands and subjects do not, and collections report each change as an event. Several tests
 * change the subscriber list, or destroy the source, from inside a callback, where the outcome
 * depends on the order of delivery. Handlers append to local logs, so the expected vectors state
 * that order exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rx/rx.h"

namespace {

TEST(ReactiveProperty, ReplaysCurrentValueThenNotifiesOnlyOnChange) {
  rx::ReactiveProperty<int> p(5);
  std::vector<int> seen;
  auto sub = p.Subscribe([&](int v) { seen.push_back(v); });
  p.SetValue(5);
  p.SetValue(6);
  p.SetValue(6);
  p.SetValue(7);
  // The 5 comes from the replay on Subscribe; setting 5 again and the second 6 add nothing.
  EXPECT_EQ(seen, (std::vector<int>{5, 6, 7}));
  sub.Dispose();
  p.SetValue(8);
  EXPECT_EQ(seen.back(), 7);
}

TEST(ReactiveProperty, ForceNotifyDeliversAnEqualValue) {
  rx::ReactiveProperty<std::string> p("a");
  int calls = 0;
  p.Subscribe([&](const std::string&) { ++calls; });
  p.SetValueAndForceNotify("a");
  // One call is the replay on Subscribe and the other is the forced one.
  EXPECT_EQ(calls, 2);
}

TEST(ReactiveProperty, ReadOnlyViewSharesValueAndChanges) {
  rx::ReactiveProperty<float> p(1.f);
  rx::ReadOnlyReactiveProperty<float> view = p.AsReadOnly();
  std::vector<float> seen;
  // The view replays the current 1 like the property itself, then follows changes made through
  // `p`.
  view.Subscribe([&](float v) { seen.push_back(v); });
  p.SetValue(2.f);
  EXPECT_EQ(view.Value(), 2.f);
  EXPECT_EQ(seen, (std::vector<float>{1.f, 2.f}));
}

TEST(ReactiveProperty, NestedSetIsDeliveredInsideTheOuterNotification) {
  rx::ReactiveProperty<int> p(0);
  std::vector<int> second;
  p.Subscribe([&](int v) {
    if (v == 1) p.SetValue(2);
  });
  p.Subscribe([&](int v) { second.push_back(v); });
  // The first handler gets 1 and sets 2, which reaches both handlers before the outer call goes on
  // to give 1 to the second. That handler therefore ends on 1 while the property holds 2, so a
  // handler that needs the newest value has to read Value().
  p.SetValue(1);
  // The nested change is delivered inside the first handler, before the outer one reaches
  // the second subscriber; both values arrive, the last one is the current value.
  EXPECT_EQ(second, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(p.Value(), 2);
}

TEST(ReactiveCommand, DoesNotReplayAndReachesCurrentSubscribers) {
  rx::ReactiveCommand<> fire;
  rx::ReactiveCommand<bool> finish;
  fire.Execute();
  finish.Execute(true);
  int fired = 0;
  std::vector<bool> finished;
  fire.Subscribe([&] { ++fired; });
  finish.Subscribe([&](bool won) { finished.push_back(won); });
  // Both commands ran before anyone subscribed, and those runs are lost rather than replayed.
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(finished.empty());
  fire.Execute();
  finish.Execute(false);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(finished, (std::vector<bool>{false}));
}

// The list a notification works on is the one it began with.
TEST(Subject, SubscriberAddedDuringNotificationWaitsForTheNextOne) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  rx::DisposableBag bag;
  bool added = false;
  bag.Add(s.Subscribe([&](int v) {
    log.push_back("a" + std::to_string(v));
    // Without this flag every value would add one more subscriber.
    if (!added) {
      added = true;
      bag.Add(s.Subscribe([&](int w) { log.push_back("late" + std::to_string(w)); }));
    }
  }));
  // Value 1 goes to the list as it was at the start, so "late1" is not logged; value 2 reaches
  // both.
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "late2"}));
}

TEST(Subject, SubscriberRemovedDuringNotificationIsStillCalledThatTime) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  // Declared before the first subscription because that handler captures it by reference; it
  // receives its real handle further down.
  rx::Disposable second;
  auto first = s.Subscribe([&](int v) {
    log.push_back("first" + std::to_string(v));
    second.Dispose();
  });
  second = s.Subscribe([&](int v) { log.push_back("second" + std::to_string(v)); });
  // The first handler disposes the second during this call, yet "second1" is still logged. A
  // callback may therefore run once after its Dispose, and must not rely on things torn down
  // together with the handle.
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first1", "second1", "first2"}));
}

TEST(Subject, SubscriberDisposingItselfAndDestroyingTheSubjectIsSafe) {
  auto s = std::make_unique<rx::Subject<int>>();
  int calls = 0;
  rx::Disposable self;
  self = s->Subscribe([&](int) {
    ++calls;
    self.Dispose();
    // The subject is destroyed while its own OnNext is still on the stack. Whatever OnNext touches
    // after a callback returns must not belong to the subject alone.
    s.reset();
  });
  s->OnNext(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s, nullptr);
}

TEST(Subject, CompletionAndErrorReachSubscribersAndLateOnes) {
  rx::Subject<int> s;
  int completed = 0;
  s.Subscribe([](int) {}, nullptr, [&] { ++completed; });
  s.OnCompleted();
  // A value after completion is ignored.
  s.OnNext(1);
  // A subscriber that arrives after the end is told of the completion at once, which makes the
  // second count.
  s.Subscribe([](int) {}, nullptr, [&] { ++completed; });
  EXPECT_EQ(completed, 2);

  rx::Subject<int> failing;
  std::string message;
  auto on_error = [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      message = ex.what();
    }
  };
  failing.Subscribe([](int) {}, on_error);
  failing.OnError(std::make_exception_ptr(std::runtime_error("boom")));
  EXPECT_EQ(message, "boom");
}

TEST(Subject, UnhandledErrorRethrowsToTheEmitter) {
  rx::Subject<int> s;
  // No error handler is given, so the error has to surface from OnError itself.
  s.Subscribe([](int) {});
  EXPECT_THROW(s.OnError(std::make_exception_ptr(std::runtime_error("x"))), std::runtime_error);
}

TEST(ReactiveCollection, PublishesEachKindOfChange) {
  rx::ReactiveCollection<std::string> c;
  std::vector<std::string> log;
  rx::DisposableBag bag;
  bag.Add(c.ObserveAdd().Subscribe([&](const rx::CollectionAddEvent<std::string>& e) {
    log.push_back("add " + std::to_string(e.index) + " " + e.value);
  }));
  bag.Add(c.ObserveRemove().Subscribe([&](const rx::CollectionRemoveEvent<std::string>& e) {
    log.push_back("remove " + std::to_string(e.index) + " " + e.value);
  }));
  bag.Add(c.ObserveReplace().Subscribe([&](const rx::CollectionReplaceEvent<std::string>& e) {
    log.push_back("replace " + std::to_string(e.index) + " " + e.old_value + ">" + e.new_value);
  }));
  bag.Add(c.ObserveReset().Subscribe([&] { log.push_back("reset"); }));
  // Count events follow the add, remove or reset that caused them; a replacement leaves the count
  // alone and publishes none.
  bag.Add(c.ObserveCountChanged().Subscribe(
      [&](std::size_t n) { log.push_back("count " + std::to_string(n)); }));

  c.Add("a");
  c.Add("c");
  c.Insert(1, "b");
  EXPECT_EQ(c.Count(), 3u);
  EXPECT_EQ(c[1], "b");
  c.Set(2, "C");
  // Setting an equal value publishes nothing, so the log holds a single "replace".
  c.Set(2, "C");
  EXPECT_TRUE(c.Remove("a"));
  EXPECT_FALSE(c.Remove("zzz"));
  c.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"add 0 a", "count 1", "add 1 c", "count 2", "add 1 b",
                                           "count 3", "replace 2 c>C", "remove 0 a", "count 2",
                                           "reset", "count 0"}));
  EXPECT_THROW(c.RemoveAt(0), std::out_of_range);
  // Inserting at index 1 would leave a gap in the emptied collection, so it throws.
  EXPECT_THROW(c.Insert(1, "x"), std::out_of_range);
}

}  // namespace
