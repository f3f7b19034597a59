/*
 * Feeds values by hand into subjects and properties and records what comes out of operator chains.
 * Delivery is synchronous, so the results can be checked straight after each OnNext or SetValue.
 * Besides the values, the tests look at the source's observers, since an operator that is finished
 * or disposed must also leave its source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rx/rx.h"

namespace {

TEST(Operators, WhereSelectSkipTakeChain) {
  rx::Subject<int> s;
  std::vector<std::string> seen;
  bool completed = false;
  s.AsObservable()
      .Where([](int v) { return v % 2 == 0; })
      .Select([](int v) { return "#" + std::to_string(v); })
      .Skip(1)
      .Take(2)
      .Subscribe([&](const std::string& v) { seen.push_back(v); }, nullptr,
                 [&] { completed = true; });
  // Where passes 0, 2, 4 and so on, Skip drops "#0", and Take completes after "#2" and "#4". The
  // later even numbers must not appear.
  for (int i = 0; i <= 10; ++i) s.OnNext(i);
  EXPECT_EQ(seen, (std::vector<std::string>{"#2", "#4"}));
  EXPECT_TRUE(completed);
  EXPECT_FALSE(s.HasObservers()) << "take unsubscribes from its source when done";
}

TEST(Operators, FirstOfAPropertyIsItsCurrentValueEvenDuringSubscribe) {
  rx::ReactiveProperty<int> p(3);
  std::vector<int> seen;
  int completed = 0;
  // The property replays 3 while Subscribe is still running, so First delivers, completes and
  // unsubscribes before `sub` is assigned.
  auto sub = p.AsObservable().First().Subscribe([&](int v) { seen.push_back(v); }, nullptr,
                                                [&] { ++completed; });
  p.SetValue(4);
  EXPECT_EQ(seen, (std::vector<int>{3}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(p.HasObservers());
}

TEST(Operators, FirstWithWhereWaitsForAMatchingValue) {
  rx::ReactiveProperty<bool> ready(false);
  int calls = 0;
  // The replayed false is filtered out and does not use up First. The returned handle is dropped,
  // which leaves the subscription alive.
  ready.AsObservable().Where([](bool b) { return b; }).First().Subscribe([&](bool) { ++calls; });
  ready.SetValue(false);
  EXPECT_EQ(calls, 0);
  ready.SetValue(true);
  ready.SetValue(false);
  // This is a second change to true, but First has already ended with the earlier one.
  ready.SetValue(true);
  EXPECT_EQ(calls, 1);
}

TEST(Operators, FirstOfAStreamThatCompletesEmptyIsAnError) {
  bool failed = false;
  rx::Empty<int>().First().Subscribe([](int) {},
                                     [&](std::exception_ptr e) {
                                       try {
                                         // An exception_ptr can only be inspected by rethrowing
                                         // it; the typed catch proves which error arrived.
                                         std::rethrow_exception(e);
                                       } catch (const rx::EmptySequenceError&) {
                                         failed = true;
                                       }
                                     });
  EXPECT_TRUE(failed);
}

TEST(Operators, DisposingBeforeTheFirstValueMeansNoValue) {
  rx::Subject<int> s;
  int calls = 0;
  auto sub = s.AsObservable().First().Subscribe([&](int) { ++calls; });
  sub.Dispose();
  s.OnNext(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(s.HasObservers());
}

TEST(Operators, DistinctUntilChangedDropsRepeats) {
  rx::Subject<int> s;
  std::vector<int> seen;
  s.AsObservable().DistinctUntilChanged().Subscribe([&](int v) { seen.push_back(v); });
  // Each value is compared with the one just before it, not with all earlier ones, so the second 1
  // passes: 1, 2, 1, 3.
  for (int v : {1, 1, 2, 2, 1, 3, 3}) s.OnNext(v);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 3}));
}

TEST(Operators, FromEventAddsOnSubscribeAndRemovesOnDispose) {
  std::vector<std::function<void(const int&)>> handlers;
  std::vector<std::size_t> removed;
  auto stream = rx::FromEvent<int>(
      [&](std::function<void(const int&)> h) {
        handlers.push_back(std::move(h));
        // The index serves as the token. FromEvent has to hand the same value back to the remove
        // function, hence the 0 expected in `removed`.
        return handlers.size() - 1;
      },
      [&](std::size_t token) { removed.push_back(token); });
  std::vector<int> seen;
  auto sub = stream.Subscribe([&](int v) { seen.push_back(v); });
  // The add function has run once, during Subscribe.
  ASSERT_EQ(handlers.size(), 1u);
  handlers[0](7);
  sub.Dispose();
  EXPECT_EQ(seen, (std::vector<int>{7}));
  EXPECT_EQ(removed, (std::vector<std::size_t>{0}));
}

}  // namespace
