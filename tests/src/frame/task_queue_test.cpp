/*
 * Tests a queue that runs tasks up to a concurrency limit, and the loading queue that adds
 * progress, weight and text. Scripted tasks write their starts and stops into an event list, and
 * the Rig adds the queue's own Complete and Error events, so one list shows the exact order. A
 * task reports through its handlers, which lets the queue start the next one or end the run inside
 * that report. The mode decides whether a completion, a failure or an empty queue ends the run.
 */
#include "frame/task_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "frame/loading_queue.h"

namespace task_queue_test {

using Tidewell::Common::TaskQueue;
using Tidewell::Common::TaskQueueMode;
using Tidewell::Playkit::Initialization::ILoadingTask;
using Tidewell::Playkit::Initialization::LoadingQueue;

using Events = std::vector<std::string>;

// What a scripted task does inside its own Start(): nothing yet, report completion, or report
// failure.
enum class OnStart { Wait, Complete, Fail };

// A loading task driven by the test: it may finish inside Start() or when told to.
class ScriptedTask : public ILoadingTask {
 public:
  // The task keeps a reference to the event list, so the list must outlive it.
  ScriptedTask(std::string name, Events& events, OnStart on_start = OnStart::Wait, int weight = 1)
      : name_(std::move(name)), events_(events), on_start_(on_start), weight_(weight) {}

  void Start() override {
    // Logged before reporting, because the report may make the queue start the next task or raise
    // its own event at once, and those entries must come later.
    events_.push_back("start " + name_);
    if (on_start_ == OnStart::Complete) InvokeComplete();
    if (on_start_ == OnStart::Fail) Fail();
  }
  void Stop() override { events_.push_back("stop " + name_); }

  void Finish() { InvokeComplete(); }
  void Fail() {
    // Set before the error is raised, so a handler can already read the message.
    SetErrorMsg(name_ + " failed");
    InvokeError();
  }

  int Weight() const override { return weight_; }
  std::string ErrorCode() const override { return "TST"; }
  float Progress() const override { return progress_; }
  std::optional<std::string> LoadingText() const override { return text_; }

  const std::string& Name() const { return name_; }
  // Negative means that the task has no progress to offer; the loading queue leaves such values
  // out of its average.
  float progress_ = -1;
  std::optional<std::string> text_;

 private:
  std::string name_;
  Events& events_;
  OnStart on_start_;
  int weight_;
};

using Task = std::shared_ptr<ILoadingTask>;

// The queue passes a null task to Complete when it ran out of work, which shows up as "null". The
// cast relies on the tests using this function with scripted tasks only.
std::string NameOf(const Task& task) {
  return task ? static_cast<const ScriptedTask&>(*task).Name() : "null";
}

// A queue whose Complete and Error are written into the same event list as the tasks' starts.
struct Rig {
  // The handlers capture this, so a Rig must stay at the address where it was built.
  explicit Rig(int max_threads, TaskQueueMode mode) : queue(max_threads, mode) {
    queue.Complete +=
        Handler::FromCallable([this](Task t) { events.push_back("complete " + NameOf(t)); });
    queue.Error +=
        Handler::FromCallable([this](Task t) { events.push_back("error " + NameOf(t)); });
  }
  using Handler = LoadingQueue::Handlers::DelegateType;

  std::shared_ptr<ScriptedTask> Add(const std::string& name, OnStart on_start = OnStart::Wait,
                                    int weight = 1) {
    auto task = std::make_shared<ScriptedTask>(name, events, on_start, weight);
    queue.Add(task);
    return task;
  }
  // Despite the name this lists running tasks too, ahead of the queued ones.
  std::vector<std::string> QueuedNames() const {
    std::vector<std::string> names;
    for (const auto& t : queue.GetAllTasks()) names.push_back(NameOf(t));
    return names;
  }

  // Declared before the queue so that it is destroyed after it, while the queue and the tasks it
  // holds still refer to the list.
  Events events;
  LoadingQueue queue;
};

// ---------------------------------------------------------------- modes

TEST(TaskQueueModes, TasksThatFinishInsideStart) {
  struct Case {
    const char* name;
    TaskQueueMode mode;
    std::vector<OnStart> tasks;
    Events expected;
    std::vector<std::string> left;  // held afterwards, running then queued
  };
  using M = TaskQueueMode;
  using S = OnStart;
  // Complete carries a task only when that task ended the run under StopOnComplete; a queue that
  // runs empty sends null. In "StopOnComplete drops a failure", t0 fails and is discarded, t1
  // completes and is reported, and t2 is never started and stays queued.
  const std::vector<Case> cases = {
      {"RunAll, nothing to do", M::RunAll, {}, {"complete null"}, {}},
      {"RunAll, all complete",
       M::RunAll,
       {S::Complete, S::Complete},
       {"start t0", "start t1", "complete null"},
       {}},
      {"RunAll drops a failure",
       M::RunAll,
       {S::Fail, S::Complete},
       {"start t0", "start t1", "complete null"},
       {}},
      {"StopOnComplete stops at the first completion",
       M::StopOnComplete,
       {S::Complete, S::Complete},
       {"start t0", "complete t0"},
       {"t1"}},
      {"StopOnComplete drops a failure",
       M::StopOnComplete,
       {S::Fail, S::Complete, S::Complete},
       {"start t0", "start t1", "complete t1"},
       {"t2"}},
      {"StopOnComplete with nothing completing",
       M::StopOnComplete,
       {S::Fail},
       {"start t0", "complete null"},
       {}},
      {"StopOnError stops at the first failure",
       M::StopOnError,
       {S::Fail, S::Complete},
       {"start t0", "error t0"},
       {"t1"}},
      {"StopOnError without failures",
       M::StopOnError,
       {S::Complete, S::Complete},
       {"start t0", "start t1", "complete null"},
       {}},
      {"StopOnError after a completion",
       M::StopOnError,
       {S::Complete, S::Fail, S::Complete},
       {"start t0", "start t1", "error t1"},
       {"t2"}},
  };
  for (const auto& c : cases) {
    // With a limit of one and tasks that report inside Start(), the whole run happens within the
    // single Start() call below, so the outcome can be checked straight after it.
    Rig rig(1, c.mode);
    for (std::size_t i = 0; i < c.tasks.size(); ++i) rig.Add("t" + std::to_string(i), c.tasks[i]);
    EXPECT_TRUE(rig.events.empty()) << c.name << ": nothing starts before Start()";
    rig.queue.Start();
    EXPECT_EQ(rig.events, c.expected) << c.name;
    EXPECT_EQ(rig.QueuedNames(), c.left) << c.name;
    EXPECT_FALSE(rig.queue.IsRunning()) << c.name;
  }
}

TEST(TaskQueueModes, TasksThatFinishLater) {
  struct Case {
    const char* name;
    TaskQueueMode mode;
    bool first_fails;
    Events expected;
  };
  const Case cases[] = {
      {"RunAll, failure", TaskQueueMode::RunAll, true, {"start a", "start b", "complete null"}},
      {"StopOnComplete, completion",
       TaskQueueMode::StopOnComplete,
       false,
       {"start a", "start b", "stop b", "complete a"}},
      {"StopOnComplete, failure",
       TaskQueueMode::StopOnComplete,
       true,
       {"start a", "start b", "complete b"}},
      {"StopOnError, failure",
       TaskQueueMode::StopOnError,
       true,
       {"start a", "start b", "stop b", "error a"}},
      {"StopOnError, completion",
       TaskQueueMode::StopOnError,
       false,
       {"start a", "start b", "complete null"}},
  };
  for (const auto& c : cases) {
    // Two slots, so both tasks are running before the first one reports.
    Rig rig(2, c.mode);
    auto a = rig.Add("a");
    auto b = rig.Add("b");
    rig.queue.Start();
    if (c.first_fails) {
      a->Fail();
    } else {
      a->Finish();
    }
    // If the first report ended the run, b was already stopped and has nothing to report.
    // Otherwise its completion brings the run to an end.
    if (rig.queue.IsRunning()) b->Finish();
    EXPECT_EQ(rig.events, c.expected) << c.name;
    EXPECT_FALSE(rig.queue.IsRunning()) << c.name;
    // A run ended early stops the other running task before raising its event: "stop b" comes
    // before "complete a". The stopped task is not put back, so nothing is held here.
    EXPECT_EQ(rig.queue.TaskCount(), 0u) << c.name;
  }
}

// ---------------------------------------------------------------- concurrency limit and order

TEST(TaskQueue, ALimitBelowTwoRunsOneTaskAtATime) {
  // Limits below one are raised to one; a limit of 0 taken literally would never start a task.
  for (int max_threads : {-5, 0, 1}) {
    Rig rig(max_threads, TaskQueueMode::RunAll);
    auto a = rig.Add("a");
    rig.Add("b");
    rig.queue.Start();
    EXPECT_EQ(rig.events, Events{"start a"}) << max_threads;
    EXPECT_EQ(rig.queue.MaxThreads(), 1);
    a->Finish();
    EXPECT_EQ(rig.events, (Events{"start a", "start b"})) << max_threads;
  }
}

TEST(TaskQueue, WithTwoSlotsBothStartInsideStartInAddOrder) {
  Rig rig(2, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  auto b = rig.Add("b");
  rig.Add("c");
  rig.queue.Start();
  EXPECT_EQ(rig.events, (Events{"start a", "start b"}));
  EXPECT_EQ(rig.queue.RunningTasks(), 2u);
  // The third task finds both slots taken and waits until b finishes below.
  EXPECT_EQ(rig.queue.QueuedTasks(), 1u);
  EXPECT_EQ(rig.queue.GetRunningTasksTimeStart().size(), 2u);
  for (auto tick : rig.queue.GetRunningTasksTimeStart()) EXPECT_GE(tick, 0);
  b->Finish();
  a->Finish();
  // No completion entry yet: c took over the slot of b and is still running after a has finished.
  EXPECT_EQ(rig.events, (Events{"start a", "start b", "start c"}));
}

TEST(TaskQueue, AddFrontGoesBeforeQueuedTasksWithoutPreemptingRunningOnes) {
  Rig rig(1, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  rig.queue.Start();
  rig.Add("b");
  auto urgent = std::make_shared<ScriptedTask>("urgent", rig.events);
  // AddFront returns the task it was given.
  EXPECT_EQ(rig.queue.AddFront(urgent), urgent);
  // The front means the front of the waiting tasks. The running task keeps its slot, and "urgent"
  // moves ahead of b only.
  EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"a", "urgent", "b"}));
  a->Finish();
  urgent->Finish();
  EXPECT_EQ(rig.events, (Events{"start a", "start urgent", "start b"}));
}

TEST(TaskQueue, AddWhileRunningStartsAtOnceWhenThereIsRoom) {
  Rig rig(2, TaskQueueMode::RunAll);
  rig.Add("a");
  rig.queue.Start();
  // The queue is running with a slot free, so Add itself starts b; c comes when both slots are
  // taken and waits.
  rig.Add("b");
  rig.Add("c");
  EXPECT_EQ(rig.events, (Events{"start a", "start b"}));
}

TEST(TaskQueue, AnEmptyQueueCompletesOnEachStart) {
  Rig rig(1, TaskQueueMode::RunAll);
  rig.queue.Start();
  // A Start with nothing queued completes at once and ends the run, so the task added next waits
  // for another Start.
  EXPECT_FALSE(rig.queue.IsRunning());
  rig.Add("late", OnStart::Complete);  // not running: waits
  EXPECT_EQ(rig.events, Events{"complete null"});
  rig.queue.Start();
  EXPECT_EQ(rig.events, (Events{"complete null", "start late", "complete null"}));
}

// ---------------------------------------------------------------- stopping

TEST(TaskQueue, StopLetsRunningTasksFinishThenStartResumes) {
  Rig rig(1, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  auto b = rig.Add("b");
  rig.queue.Start();
  rig.queue.Stop();
  a->Finish();
  // After Stop the running task may finish, but its end neither starts b nor raises Complete,
  // since the queue is no longer running.
  EXPECT_EQ(rig.events, Events{"start a"});
  EXPECT_FALSE(rig.queue.IsRunning());
  rig.queue.Start();
  b->Finish();
  EXPECT_EQ(rig.events, (Events{"start a", "start b", "complete null"}));
}

TEST(TaskQueue, StartWhileTasksStillRunAfterStopWaitsForThem) {
  Rig rig(1, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  rig.queue.Start();
  rig.queue.Stop();
  // The task from before the Stop still holds the only slot. This Start must not start it again,
  // nor take the empty waiting list for the end of the run; Complete comes once the task finishes.
  rig.queue.Start();
  EXPECT_EQ(rig.events, Events{"start a"});
  a->Finish();
  EXPECT_EQ(rig.events, (Events{"start a", "complete null"}));
}

TEST(TaskQueue, StopImmediatelyStopsRunningTasksAndKeepsQueuedOnes) {
  Rig rig(2, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  auto b = rig.Add("b");
  rig.Add("c");
  rig.queue.Start();
  rig.queue.StopImmediately();
  EXPECT_EQ(rig.events, (Events{"start a", "start b", "stop a", "stop b"}));
  // Stopped tasks are dropped rather than queued again, so a later Start would begin with c.
  EXPECT_EQ(rig.QueuedNames(), std::vector<std::string>{"c"});
  a->Finish();  // forgotten: ignored
  b->Fail();
  // Two starts and two stops. The late reports add nothing because the queue no longer listens to
  // either task.
  EXPECT_EQ(rig.events.size(), 4u);
  EXPECT_FALSE(rig.queue.IsRunning());
}

TEST(TaskQueue, ClearForgetsEverythingButKeepsTheRunningFlag) {
  Rig rig(1, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  rig.Add("b");
  rig.queue.Start();
  rig.queue.Clear();
  EXPECT_EQ(rig.events, (Events{"start a", "stop a"}));
  EXPECT_EQ(rig.queue.TaskCount(), 0u);
  // Clear empties the queue but does not end the run and raises no Complete. The task added below
  // therefore starts without another Start, and its completion ends the run.
  EXPECT_TRUE(rig.queue.IsRunning());
  a->Finish();
  EXPECT_EQ(rig.events.size(), 2u);
  rig.Add("c", OnStart::Complete);
  EXPECT_EQ(rig.events, (Events{"start a", "stop a", "start c", "complete null"}));
}

TEST(TaskQueue, RemoveTakesQueuedOrStopsRunningAndIgnoresStrangers) {
  Rig rig(1, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  auto b = rig.Add("b");
  auto c = rig.Add("c");
  rig.queue.Start();
  rig.queue.Remove(b);
  // An unknown task is ignored, and its Stop is not called: no "stop stranger" entry appears.
  rig.queue.Remove(std::make_shared<ScriptedTask>("stranger", rig.events));
  rig.queue.Remove(a);  // running: stopped, the next one starts
  // b had been taken out while waiting, so the slot freed by removing a goes to c. No stop is
  // logged for b, as it never ran.
  EXPECT_EQ(rig.events, (Events{"start a", "stop a", "start c"}));
  // Comes after the removal, so it must not be counted as the end of c, which holds the slot now.
  a->Finish();
  c->Finish();
  EXPECT_EQ(rig.events, (Events{"start a", "stop a", "start c", "complete null"}));
}

// Remove ignores a stranger but rejects null, as both add functions do.
TEST(TaskQueue, NullTasksAreArgumentNullErrorsAndChangeNothing) {
  Rig rig(1, TaskQueueMode::RunAll);
  const std::function<void()> calls[] = {
      [&] { rig.queue.Add(nullptr); },
      [&] { rig.queue.AddFront(nullptr); },
      [&] { rig.queue.Remove(nullptr); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const Tidewell::Common::ArgumentNullError& e) {
      EXPECT_EQ(e.ParamName(), "task");
    }
  }
  EXPECT_EQ(rig.queue.TaskCount(), 0u);
}

TEST(TaskQueue, DetachingLeavesOtherListenersOfTheTask) {
  Rig rig(1, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  int heard = 0;
  a->Complete() += ILoadingTask::Handlers::DelegateType::FromCallable([&](Task) { ++heard; });
  rig.queue.Start();
  a->Finish();
  // The queue took its own two handlers off when the task ended; the one left on Complete is the
  // test's counter.
  EXPECT_EQ(a->Complete().Count(), 1u);
  EXPECT_EQ(a->Error().Count(), 0u);
  a->Finish();
  // The second Finish reaches the test's handler alone, while the event list below shows that the
  // queue did not complete a second time.
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(rig.events, (Events{"start a", "complete null"}));
}

TEST(TaskQueue, AQueueDestroyedBeforeItsTasksReportIsNotCalled) {
  Events events;
  auto task = std::make_shared<ScriptedTask>("a", events);
  {
    LoadingQueue queue(1, TaskQueueMode::RunAll);
    queue.Add(task);
    queue.Start();
  }
  // The task outlives the queue, whose destructor must have removed its handlers; otherwise the
  // Finish below would call into a destroyed object.
  EXPECT_EQ(task->Complete().Count(), 0u);
  task->Finish();
}

TEST(TaskQueue, WorksForAnyTaskType) {
  struct Job : Tidewell::Common::ITask<Job> {
    void Start() override { InvokeComplete(); }
    void Stop() override {}
  };
  TaskQueue<Job> queue;
  int completions = 0;
  queue.Complete += TaskQueue<Job>::Handlers::DelegateType::FromCallable(
      [&](std::shared_ptr<Job> job) { completions += job ? 10 : 1; });
  queue.Add(std::make_shared<Job>());
  queue.Start();
  EXPECT_EQ(completions, 1);
}

// ---------------------------------------------------------------- LoadingQueue

TEST(LoadingQueue, ProgressOfTheRunningTasks) {
  struct Case {
    std::vector<float> running;
    float expected;
  };
  // The result is the mean of the progress values that are not negative: 0.2 and 0.6 give 0.4,
  // while 0.5 and -1 give 0.5. Zero counts as real progress, and with no usable value the result
  // is -1.
  const Case cases[] = {
      {{}, -1.0f},          {{0.5f, -1.0f}, 0.5f}, {{-1.0f, -0.5f}, -1.0f},
      {{0.2f, 0.6f}, 0.4f}, {{0.0f}, 0.0f},
  };
  for (const auto& c : cases) {
    Events events;
    // The limit equals the number of tasks meant to run, so the extra one added below stays
    // queued.
    LoadingQueue queue(static_cast<int>(c.running.size()), TaskQueueMode::RunAll);
    for (std::size_t i = 0; i < c.running.size(); ++i) {
      auto task = std::make_shared<ScriptedTask>("t" + std::to_string(i), events);
      task->progress_ = c.running[i];
      queue.Add(task);
    }
    // A queued task's progress never counts.
    auto queued = std::make_shared<ScriptedTask>("queued", events);
    queued->progress_ = 1.0f;
    queue.Add(queued);
    // Skipped for the empty case, because a limit of 0 is raised to one and Start would run the
    // task that is meant to stay queued.
    if (!c.running.empty()) queue.Start();
    EXPECT_EQ(queue.RunningTasks(), c.running.size());
    EXPECT_FLOAT_EQ(queue.ProgressCurrentTasks(), c.expected);
  }
}

TEST(LoadingQueue, WeightsOfRunningAndQueuedTasks) {
  Rig rig(1, TaskQueueMode::RunAll);
  auto a = rig.Add("a", OnStart::Wait, 3);
  rig.Add("b", OnStart::Wait, 2);
  rig.Add("c", OnStart::Wait, 5);
  EXPECT_EQ(rig.queue.WeightRunning(), 0);
  // Weight adds running and queued tasks, 3 + 2 + 5 = 10, and does not depend on the queue having
  // been started.
  EXPECT_EQ(rig.queue.Weight(), 10);
  rig.queue.Start();
  EXPECT_EQ(rig.queue.WeightRunning(), 3);
  EXPECT_EQ(rig.queue.WeightQueued(), 7);
  a->Finish();
  // Finishing a drops its weight of 3 and starts b within the same call, so 2 is running, 5 is
  // queued and the sum is 7.
  EXPECT_EQ(rig.queue.WeightRunning(), 2);
  EXPECT_EQ(rig.queue.Weight(), 7);
}

TEST(LoadingQueue, TextOfTheFirstRunningTaskThatHasOne) {
  Rig rig(3, TaskQueueMode::RunAll);
  auto a = rig.Add("a");
  auto b = rig.Add("b");
  auto c = rig.Add("c");
  EXPECT_EQ(rig.queue.LoadingText(), std::nullopt);
  b->text_ = "STR_LOADING_SCENE";
  c->text_ = "STR_REGISTER_MANAGERS";
  rig.queue.Start();
  // The search goes through the running tasks in start order and skips a, which has no text yet.
  // It is repeated on each call, so a text set later on a takes precedence at once.
  EXPECT_EQ(rig.queue.LoadingText(), "STR_LOADING_SCENE");
  a->text_ = "STR_FIRST";
  EXPECT_EQ(rig.queue.LoadingText(), "STR_FIRST");
  a->Finish();
  b->Finish();
  EXPECT_EQ(rig.queue.LoadingText(), "STR_REGISTER_MANAGERS");
}

TEST(LoadingQueue, TaskDoneFiresBeforeTheNextTaskStarts) {
  Rig rig(1, TaskQueueMode::StopOnError);
  rig.queue.TaskDone +=
      Rig::Handler::FromCallable([&](Task t) { rig.events.push_back("done " + NameOf(t)); });
  auto a = rig.Add("a");
  auto b = rig.Add("b", OnStart::Fail);
  rig.queue.Start();
  a->Finish();
  // "done a" comes before "start b", so a TaskDone handler sees the finished task before its
  // successor begins. The failing task raises Error and no TaskDone.
  EXPECT_EQ(rig.events, (Events{"start a", "done a", "start b", "error b"}));
  EXPECT_EQ(b->ErrorMsg(), "b failed");
  EXPECT_FALSE(b->SendLoadingEvent());
}

}  // namespace task_queue_test
