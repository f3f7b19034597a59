/*
 * Checks that cancelling a wait ends the waiting coroutine by an exception at its co_await,
 * removes what the wait had registered, and is not reported as an error. One coroutine can wait in
 * four ways and logs whether it unwound or resumed, so most tests start it, cancel through a bag
 * or by ending the scheduler, and read the log. The last tests cover the registration handles of a
 * token and which scheduler counts as the main one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "async/async.h"
#include "frame_fixture.h"
#include "rx/rx.h"

namespace {

using Cancellation = FrameFixture;

// Owns heap memory across the await, so a frame that never unwinds shows up as a leak.
async::Task<> Owner(async::CancellationToken token, std::vector<std::string>& log, int kind,
                    rx::Observable<int> stream) {
  // The token and stream are parameters by value, so the coroutine frame has its own copies. The
  // log is a reference, and the caller's vector must outlive the task.
  auto held = std::make_unique<std::string>("held across the await");
  try {
    switch (kind) {
      case 0:
        co_await async::Delay(1.0, token);
        break;
      case 1:
        co_await async::NextFrame(token);
        break;
      case 2:
        // The condition is never true, so this wait can end only by cancellation.
        co_await async::WaitUntil([] { return false; }, token);
        break;
      default:
        co_await async::First(stream, token);
        break;
    }
  } catch (const async::OperationCanceled&) {
    // Rethrowing makes the task end as cancelled. Without it the code would run on, log "resumed"
    // as well and complete normally.
    log.push_back("unwound");
    throw;
  }
  log.push_back("resumed");
}

TEST_F(Cancellation, ClearingTheBagEndsEveryKindOfWaitWithoutResuming) {
  rx::Subject<int> stream;
  int reported = 0;
  // The hook refers to a local of this test; the fixture's TearDown removes it.
  async::SetUnhandledErrorHook([&](std::exception_ptr) { ++reported; });
  for (int kind = 0; kind < 4; ++kind) {
    rx::DisposableBag bag;
    std::vector<std::string> log;
    auto task = Owner(async::CancelWith(bag), log, kind, stream.AsObservable());
    EXPECT_FALSE(task.IsCompleted());
    // The coroutine unwinds inside this call: the log is checked right after it, with no step
    // between.
    bag.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"unwound"})) << "kind " << kind;
    EXPECT_TRUE(task.IsCanceled());
    // Nothing may stay queued in the scheduler or subscribed to the stream, or a later step or
    // value would reach a coroutine that has ended.
    EXPECT_EQ(scheduler.PendingCount(), 0u);
    EXPECT_FALSE(stream.HasObservers());
    // Twelve steps of 0.1 s make 1.2 s, past the 1 s delay of kind 0, so a delay that was still
    // running would show itself here.
    for (int i = 0; i < 12; ++i) Step();
    stream.OnNext(1);
    EXPECT_EQ(log.size(), 1u) << "a cancelled wait never resumes";
  }
  EXPECT_EQ(reported, 0) << "cancellation is not an error";
}

TEST_F(Cancellation, ForgottenCancelledTaskFreesItsFrame) {
  rx::Subject<int> stream;
  rx::DisposableBag bag;
  std::vector<std::string> log;
  // Forget gives up the task object, so nobody is left to free the frame but the coroutine itself
  // once it has unwound.
  async::Forget(Owner(async::CancelWith(bag), log, 0, stream.AsObservable()));
  async::Forget(Owner(async::CancelWith(bag), log, 3, stream.AsObservable()));
  bag.Dispose();
  EXPECT_EQ(log, (std::vector<std::string>{"unwound", "unwound"}));
  // Under AddressSanitizer a frame that is not freed here is reported as a leak.
}

TEST_F(Cancellation, AlreadyCancelledTokenThrowsAtTheAwait) {
  rx::Subject<int> stream;
  rx::DisposableBag bag;
  // CancelWith on a bag already disposed gives a token that is cancelled from the start, so each
  // wait throws without suspending or subscribing.
  bag.Dispose();
  for (int kind = 0; kind < 4; ++kind) {
    std::vector<std::string> log;
    auto task = Owner(async::CancelWith(bag), log, kind, stream.AsObservable());
    EXPECT_TRUE(task.IsCanceled()) << "kind " << kind;
    EXPECT_EQ(log, (std::vector<std::string>{"unwound"}));
  }
  EXPECT_FALSE(stream.HasObservers());
}

// Both coroutines wait for the same frame, so the cancelled one must be taken out without
// disturbing its neighbour.
TEST_F(Cancellation, OneCancelledWaitLeavesTheOthersRunning) {
  rx::Subject<int> stream;
  rx::DisposableBag cancelled, kept;
  std::vector<std::string> a, b;
  auto ta = Owner(async::CancelWith(cancelled), a, 1, stream.AsObservable());
  auto tb = Owner(async::CancelWith(kept), b, 1, stream.AsObservable());
  cancelled.Clear();
  Step();
  EXPECT_EQ(a, (std::vector<std::string>{"unwound"}));
  EXPECT_EQ(b, (std::vector<std::string>{"resumed"}));
}

TEST_F(Cancellation, RegistrationsFollowTheHandleRule) {
  struct Case {
    std::string name;
    std::function<void(async::CancellationRegistration&)> end;
    int fired;
  };
  // Resetting or overwriting a handle removes its callback, but dropping it does not. The first
  // two cases therefore leave only `kept` to fire, giving 1, and the last leaves three more,
  // giving 4.
  const std::vector<Case> cases = {
      {"reset", [](async::CancellationRegistration& r) { r.Reset(); }, 1},
      {"overwritten by another registration",
       [](async::CancellationRegistration& r) { r = async::CancellationRegistration(); }, 1},
      {"dropped", [](async::CancellationRegistration&) {}, 4},
  };
  for (const auto& c : cases) {
    rx::DisposableBag bag;
    auto token = async::CancelWith(bag);
    int fired = 0;
    for (int i = 0; i < 3; ++i) {
      auto r = token.Register([&] { ++fired; });
      // The handle goes out of scope right after this, in each case; for "dropped" that is all
      // that happens to it.
      c.end(r);
    }
    auto kept = token.Register([&] { ++fired; });
    EXPECT_TRUE(kept.IsRegistered());
    bag.Clear();
    EXPECT_EQ(fired, c.fired) << c.name << ": ended registrations are removed, the rest run";
    EXPECT_FALSE(kept.IsRegistered());
  }
}

// Uses no fixture because the scheduler has to end within the test, while the log lives on to be
// read.
TEST(SchedulerShutdown, PendingWaitsAreCancelledAndFreed) {
  rx::SteppedClock clock;
  std::vector<std::string> log;
  rx::Subject<int> stream;
  {
    async::Scheduler scheduler(clock);
    async::ScopedMainScheduler scope(scheduler);
    // An empty token is tied to no bag, so only the end of the scheduler can cancel these waits.
    async::Forget(Owner({}, log, 0, stream.AsObservable()));
    async::Forget(Owner({}, log, 2, stream.AsObservable()));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"unwound", "unwound"}));
}

TEST(MainScheduler, IsTheNewestLiveOneWhicheverEndsFirst) {
  rx::SteppedClock clock;
  auto a = std::make_unique<async::Scheduler>(clock);
  auto scope_a = std::make_unique<async::ScopedMainScheduler>(*a);
  auto b = std::make_unique<async::Scheduler>(clock);
  auto scope_b = std::make_unique<async::ScopedMainScheduler>(*b);
  EXPECT_EQ(async::TryMainScheduler(), b.get());
  // The scopes end in the order they began, not in reverse, so removal must find the right entry
  // and not simply take the newest.
  scope_a.reset();
  EXPECT_EQ(async::TryMainScheduler(), b.get()) << "ending an older one keeps the newest";
  scope_b.reset();
  EXPECT_EQ(async::TryMainScheduler(), nullptr) << "never the one that ended first";

  // Installed without a scope, so its own destructor has to take it off the list.
  async::AddMainScheduler(*a);
  a.reset();
  EXPECT_EQ(async::TryMainScheduler(), nullptr) << "a scheduler that ends stops being main";
}

}  // namespace
