/*
 * Checks when coroutines run: at once in the call, inside the notification of a stream, or on a
 * certain frame. Each coroutine starts running as soon as it is called and hands back a task that
 * keeps its value or its exception until Result is asked for. The small coroutines write a log or
 * a frame number, and the tests move time on with the fixture's Step. Errors that nobody looks at
 * go to a global hook, which the fixture clears after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "async/async.h"
#include "frame_fixture.h"
#include "rx/rx.h"

namespace {

using Async = FrameFixture;

// Takes the stream by value so that the frame keeps it across the wait. Doubling the result shows
// that it came through the coroutine and not straight from the stream.
async::Task<int> AwaitValue(rx::Observable<int> source, std::vector<std::string>& log) {
  log.push_back("before");
  int v = co_await source;
  log.push_back("after " + std::to_string(v));
  co_return v * 2;
}

TEST_F(Async, AwaitingAValueAlreadyThereCompletesSynchronously) {
  // A ReactiveProperty gives its current value on subscription, so the await has its answer
  // without a step: 21 goes in and 42 comes out.
  rx::ReactiveProperty<int> p(21);
  std::vector<std::string> log;
  auto task = AwaitValue(p.AsObservable(), log);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after 21"}));
  // The await takes one value and then gives up its subscription.
  EXPECT_FALSE(p.HasObservers());
}

TEST_F(Async, AwaitingAFutureValueResumesInsideItsNotification) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  auto task = AwaitValue(s.AsObservable(), log);
  EXPECT_FALSE(task.IsCompleted());
  // The coroutine runs to its end inside OnNext, which is why "after 5" stands before "notified"
  // in the log.
  s.OnNext(5);
  log.push_back("notified");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after 5", "notified"}));
  EXPECT_FALSE(s.HasObservers());
}

TEST_F(Async, AwaitingAStreamThatCompletesEmptyThrows) {
  rx::Subject<int> s;
  std::vector<std::string> log;
  auto task = AwaitValue(s.AsObservable(), log);
  s.OnCompleted();
  // A failed task counts as completed too; the exception waits in it until Result rethrows it.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.Result(), rx::EmptySequenceError);
}

async::Task<> NestedInner(std::vector<std::string>& log) {
  log.push_back("inner");
  co_return;
}

async::Task<> NestedOuter(std::vector<std::string>& log) {
  co_await NestedInner(log);
  log.push_back("outer");
}

// Neither coroutine meets a wait, so both have finished when the call returns, the inner one
// first.
TEST_F(Async, TasksWithoutSuspensionRunToTheEndInTheCall) {
  std::vector<std::string> log;
  auto task = NestedOuter(log);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
}

// Stores the frame on which it went on. Callers start the variable at -1, which means that it has
// not resumed yet.
async::Task<> DelayThenMark(double seconds, rx::TimeKind kind, std::int64_t& resumed_at,
                            const rx::Clock& clock) {
  co_await async::Delay(seconds, kind);
  resumed_at = clock.FrameCount();
}

TEST_F(Async, DelayResumesOnTheStepWhereAccumulatedTimeReachesIt) {
  struct Case {
    double seconds;
    double dt;
    std::int64_t frame;
  };
  // The count is the first step at which the time reaches the delay: 1 s in steps of 0.25 takes 4,
  // and 0.05 s in steps of 0.1 takes 1. Ten doubles of 0.1 add up to slightly less than 1, so a
  // bare comparison with such a sum would need an eleventh step.
  for (const Case& c :
       {Case{1.0, 0.1, 10}, Case{1.0, 0.25, 4}, Case{1.0, 1.0 / 60, 60}, Case{0.05, 0.1, 1}}) {
    std::int64_t resumed_at = -1;
    // The clock runs on from case to case, so frames are counted from here: the second case starts
    // at frame 10 and resumes at 14.
    const std::int64_t start = clock.FrameCount();
    auto task = DelayThenMark(c.seconds, rx::TimeKind::Scaled, resumed_at, clock);
    for (int i = 0; i < 100 && resumed_at < 0; ++i) Step(c.dt);
    EXPECT_EQ(resumed_at - start, c.frame) << c.seconds << " s in steps of " << c.dt;
    EXPECT_TRUE(task.IsCompleted());
  }
}

TEST_F(Async, ZeroDelayContinuesAtOnce) {
  std::int64_t resumed_at = -1;
  auto task = DelayThenMark(0, rx::TimeKind::Scaled, resumed_at, clock);
  // Frame 0 means that it went on before any step was made.
  EXPECT_EQ(resumed_at, 0);
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(Async, ScaledDelayWaitsWhileTimeScaleIsZeroUnscaledDoesNot) {
  // Scaled time stands still at scale 0, while unscaled time still grows by 0.1 a step and reaches
  // 0.3 on frame 3.
  clock.SetTimeScale(0);
  std::int64_t scaled = -1, unscaled = -1;
  auto a = DelayThenMark(0.3, rx::TimeKind::Scaled, scaled, clock);
  auto b = DelayThenMark(0.3, rx::TimeKind::Unscaled, unscaled, clock);
  for (int i = 0; i < 5; ++i) Step(0.1);
  EXPECT_EQ(scaled, -1);
  EXPECT_EQ(unscaled, 3);
}

// Started before the first step it records 1, then 1 + 3 = 4, then 4 again, since waiting for zero
// frames does not suspend.
async::Task<> CountFrames(std::vector<std::int64_t>& frames, const rx::Clock& clock) {
  co_await async::NextFrame();
  frames.push_back(clock.FrameCount());
  co_await async::Frames(3);
  frames.push_back(clock.FrameCount());
  co_await async::Frames(0);
  frames.push_back(clock.FrameCount());
}

TEST_F(Async, NextFrameAndFramesCountWholeFrames) {
  std::vector<std::int64_t> frames;
  auto task = CountFrames(frames, clock);
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 4, 4}));
}

TEST_F(Async, NextFrameAwaitedInAFrameCallbackResumesTheFollowingFrame) {
  std::vector<std::int64_t> frames;
  // Optional because the task is started later, inside the callback, and has to outlive it.
  std::optional<async::Task<>> task;
  auto sub = clock.EveryFrame().Subscribe([&](std::int64_t f) {
    if (f == 1) task.emplace(CountFrames(frames, clock));
  });
  // In one step the resumptions run after the frame callbacks. A wait begun in a callback of frame
  // 1 must therefore be held back until frame 2, or it would not have waited a frame at all.
  Step();
  EXPECT_TRUE(frames.empty()) << "must not resume in the phase of the frame that awaited";
  Step();
  EXPECT_EQ(frames, (std::vector<std::int64_t>{2}));
  sub.Dispose();
  // Lets the wait for three frames end on frame 5, while the vector it writes to still exists.
  for (int i = 0; i < 4; ++i) Step();
}

async::Task<> WaitFor(std::function<bool()> condition, bool& done) {
  co_await async::WaitUntil(std::move(condition));
  done = true;
}

TEST_F(Async, WaitUntilChecksOnceAFrameAndContinuesAtOnceWhenTrue) {
  // The condition is checked once before suspending, so no step is needed here.
  bool done_at_once = false;
  auto now = WaitFor([] { return true; }, done_at_once);
  EXPECT_TRUE(done_at_once);

  int flag = 0;
  bool done = false;
  auto later = WaitFor([&] { return flag == 2; }, done);
  Step();
  // Setting the flag between frames does nothing by itself; the condition is next checked in the
  // following step.
  flag = 2;
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
}

async::Task<int> DelayedValue(int value, double seconds) {
  co_await async::Delay(seconds);
  co_return value;
}

async::Task<> FailAfter(double seconds) {
  co_await async::Delay(seconds);
  throw std::runtime_error("failed");
}

TEST_F(Async, WhenAllAwaitsEveryTaskAndKeepsOrder) {
  // The tasks end in the reverse of their order here, the last one already in its call, but the
  // results must follow the positions in the vector.
  std::vector<async::Task<int>> tasks;
  tasks.push_back(DelayedValue(1, 0.3));
  tasks.push_back(DelayedValue(2, 0.1));
  tasks.push_back(DelayedValue(3, 0));
  auto all = async::WhenAll(std::move(tasks));
  // One step ends the 0.1 s task, yet the 0.3 s one keeps the whole waiting.
  Step();
  EXPECT_FALSE(all.IsCompleted());
  for (int i = 0; i < 3; ++i) Step();
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Async, WhenAllRethrowsTheFirstErrorAfterAllEnded) {
  bool slow_done = false;
  std::vector<async::Task<>> tasks;
  tasks.push_back(FailAfter(0.1));
  // Passes on the fifth step, at 0.5 s, long after the other task failed on the first. After three
  // steps the result must still be pending, although the error is already known.
  tasks.push_back(WaitFor([&] { return clock.Time() > 0.45; }, slow_done));
  auto all = async::WhenAll(std::move(tasks));
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_FALSE(all.IsCompleted());
  for (int i = 0; i < 3; ++i) Step();
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_TRUE(slow_done);
  EXPECT_THROW(all.Result(), std::runtime_error);
}

// The co_return is never reached, but it makes this a coroutine, so the exception is stored in the
// task and not thrown at the caller.
async::Task<> Throws() {
  throw std::runtime_error("lost in the background");
  co_return;
}

TEST_F(Async, ErrorOfAForgottenTaskReachesTheHook) {
  std::vector<std::string> reported;
  async::SetUnhandledErrorHook([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      reported.push_back(ex.what());
    }
  });
  async::Forget(Throws());
  async::Forget(FailAfter(0.1));
  // The first task failed in its call and is reported as soon as it is forgotten; the second fails
  // only in the step below.
  EXPECT_EQ(reported.size(), 1u);
  Step();
  EXPECT_EQ(reported, (std::vector<std::string>{"lost in the background", "failed"}));
}

TEST_F(Async, ErrorThatWasAwaitedIsNotReported) {
  int reported = 0;
  async::SetUnhandledErrorHook([&](std::exception_ptr) { ++reported; });
  // Asking for the result rethrows the error and counts as having seen it. The next task is
  // dropped unread at the end of its block and accounts for the single report.
  auto task = Throws();
  EXPECT_THROW(task.Result(), std::runtime_error);
  { auto dropped = Throws(); }
  EXPECT_EQ(reported, 1) << "only the task dropped without looking at its error";
}

}  // namespace

namespace {

async::Task<> AwaitTimerAndEnd(bool& done) {
  co_await rx::Timer(0.3);
  done = true;
}

// Regression: a timer delivers its value and then completes in the same call; the coroutine
// resumed by the value ends and frees its awaiter before the completion arrives.
TEST_F(Async, AwaitingAStreamThatCompletesRightAfterItsValueIsSafe) {
  bool done = false;
  // A forgotten task frees its own frame when it ends, which here happens while the timer is still
  // in its call.
  async::Forget(AwaitTimerAndEnd(done));
  // Four steps of 0.1 s, one more than the 0.3 s timer needs.
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_TRUE(done);
}

}  // namespace
