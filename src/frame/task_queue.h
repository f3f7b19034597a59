// frame/task_queue.h: a runner of tasks (frame/task.h) that keeps an ordered queue, starts
// tasks up to a limit of simultaneously running ones, and signals when everything is done or,
// depending on its mode, when the first task completes or fails. Used by the loading screen
// through LoadingQueue. Main thread only; tasks may report from inside their Start().
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "common/errors.h"
#include "frame/delegate.h"
#include "frame/multicast_delegate.h"
#include "frame/task.h"

namespace Tidewell::Common {

enum class TaskQueueMode : std::int32_t {
  RunAll = 0,          // run every task; failures are dropped; Complete(null) when all are done
  StopOnComplete = 1,  // the first completion stops the queue and goes to Complete
  StopOnError = 2,     // the first failure stops the queue and goes to Error
};

template <class TTask>
class TaskQueue {
 public:
  using TaskPtr = std::shared_ptr<TTask>;
  using Handlers = MulticastDelegate<void(TaskPtr)>;

  // Called when the queue finishes: with null once nothing is left, or in StopOnComplete mode
  // with the task that completed.
  Handlers Complete;
  // Called in StopOnError mode with the task that failed.
  Handlers Error;

  TaskQueue() : TaskQueue(1, TaskQueueMode::RunAll) {}
  // A `maxThreads` below 2 runs one task at a time. Not running, with nothing queued.
  TaskQueue(int maxThreads, TaskQueueMode mode)
      : _maxThreads(maxThreads < 2 ? 1 : maxThreads), _mode(mode) {
    static_assert(std::is_base_of_v<ITask<TTask>, TTask>, "TTask must derive from ITask<TTask>");
  }
  // Detaches from the running tasks (they are not stopped), so their later reports reach no
  // freed queue.
  virtual ~TaskQueue() {
    for (const auto& task : _runningTasks) Detach(*task);
  }
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // Lets the queue start tasks; a running queue is left as it is.
  void Start() {
    if (_running) return;
    _running = true;
    CheckQueue();
  }

  // No further task starts and Complete is not called; running tasks go on.
  void Stop() { _running = false; }

  // Detaches and stops every running task, forgets them, then Stop(). Queued tasks stay.
  void StopImmediately() {
    const std::vector<TaskPtr> running = _runningTasks;
    for (const auto& task : running) Detach(*task);
    _runningTasks.clear();
    _runningTasksTimeStart.clear();
    for (const auto& task : running) task->Stop();
    Stop();
  }

  // Empties the queue; stops and forgets every running task (their later reports are
  // ignored). The running flag is unchanged.
  void Clear() {
    _queuedTasks.clear();
    const std::vector<TaskPtr> running = _runningTasks;
    for (const auto& task : running) Detach(*task);
    _runningTasks.clear();
    _runningTasksTimeStart.clear();
    for (const auto& task : running) task->Stop();
  }

  // Appends the task and checks the queue. A null task is an ArgumentNullError ("task").
  virtual TaskPtr Add(TaskPtr task) {
    if (!task) throw ArgumentNullError("task");
    _queuedTasks.push_back(task);
    CheckQueue();
    return task;
  }

  // Puts the task at the head of the queue (running tasks are not preempted), then checks.
  virtual TaskPtr AddFront(TaskPtr task) {
    if (!task) throw ArgumentNullError("task");
    _queuedTasks.push_front(task);
    CheckQueue();
    return task;
  }

  // Takes a queued task out; a running one is detached, forgotten and stopped, and the queue
  // is checked. A task the queue does not hold is ignored. Null is an ArgumentNullError.
  void Remove(const TaskPtr& task) {
    if (!task) throw ArgumentNullError("task");
    auto queued = std::find(_queuedTasks.begin(), _queuedTasks.end(), task);
    if (queued != _queuedTasks.end()) {
      _queuedTasks.erase(queued);
      return;
    }
    if (!TakeOutRunning(*task)) return;
    Detach(*task);
    task->Stop();
    CheckQueue();
  }

  std::size_t TaskCount() const { return _runningTasks.size() + _queuedTasks.size(); }
  std::size_t RunningTasks() const { return _runningTasks.size(); }  // how many run
  std::size_t QueuedTasks() const { return _queuedTasks.size(); }    // how many wait
  bool IsRunning() const { return _running; }
  TaskQueueMode Mode() const { return _mode; }
  int MaxThreads() const { return _maxThreads; }  // how many tasks may run at once
  // The running tasks in start order (a copy).
  std::vector<TaskPtr> GetRunningTasks() const { return _runningTasks; }
  // The running tasks, then the queued ones (a copy).
  std::vector<TaskPtr> GetAllTasks() const {
    std::vector<TaskPtr> all = _runningTasks;
    all.insert(all.end(), _queuedTasks.begin(), _queuedTasks.end());
    return all;
  }
  // The millisecond tick (masked to 31 bits) at which each running task started.
  const std::vector<std::int32_t>& GetRunningTasksTimeStart() const {
    return _runningTasksTimeStart;
  }

 protected:
  // A task completed: it is detached and forgotten; in StopOnComplete mode the queue stops
  // and Complete gets the task, otherwise the queue is checked.
  virtual void OnTaskComplete(TaskPtr task) {
    if (!task || !TakeOutRunning(*task)) return;
    Detach(*task);
    if (_mode == TaskQueueMode::StopOnComplete) {
      StopImmediately();
      Complete(task);
      return;
    }
    CheckQueue();
  }

  // The queued tasks in start order (for subclasses that sum over them).
  const std::deque<TaskPtr>& Queued() const { return _queuedTasks; }
  const std::vector<TaskPtr>& Running() const { return _runningTasks; }

 private:
  void OnTaskError(TaskPtr task) {
    if (!task || !TakeOutRunning(*task)) return;
    Detach(*task);
    if (_mode == TaskQueueMode::StopOnError) {
      StopImmediately();
      Error(task);
      return;
    }
    CheckQueue();
  }

  void CheckQueue() {
    while (_running && !_queuedTasks.empty() &&
           _runningTasks.size() < static_cast<std::size_t>(_maxThreads)) {
      StartNext();
    }
    // A task that finished inside Start() has already been handled; this sees the new state.
    if (_running && _runningTasks.empty()) {
      _running = false;
      Complete(nullptr);
    }
  }

  void StartNext() {
    TaskPtr task = _queuedTasks.front();
    _queuedTasks.pop_front();
    // Attached and listed before Start(), so a report from inside Start() finds it.
    task->Complete().Add(CompleteHandler());
    task->Error().Add(ErrorHandler());
    _runningTasks.push_back(task);
    _runningTasksTimeStart.push_back(Tick());
    task->Start();
  }

  // Removes the task from both running lists; false when it is not running.
  bool TakeOutRunning(const TTask& task) {
    for (std::size_t i = 0; i < _runningTasks.size(); ++i) {
      if (_runningTasks[i].get() == &task) {
        _runningTasks.erase(_runningTasks.begin() + static_cast<std::ptrdiff_t>(i));
        _runningTasksTimeStart.erase(_runningTasksTimeStart.begin() +
                                     static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }

  // Removes exactly the two handlers the queue attached; other listeners stay.
  void Detach(TTask& task) {
    task.Complete().Remove(CompleteHandler());
    task.Error().Remove(ErrorHandler());
  }

  typename Handlers::DelegateType CompleteHandler() {
    return Handlers::DelegateType::template Bind<&TaskQueue::OnTaskComplete>(*this);
  }
  typename Handlers::DelegateType ErrorHandler() {
    return Handlers::DelegateType::template Bind<&TaskQueue::OnTaskError>(*this);
  }

  static std::int32_t Tick() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(ms) & 0x7FFFFFFFu);
  }

  std::deque<TaskPtr> _queuedTasks;
  std::vector<TaskPtr> _runningTasks;
  std::vector<std::int32_t> _runningTasksTimeStart;
  bool _running = false;
  int _maxThreads;
  TaskQueueMode _mode;
};

}  // namespace Tidewell::Common
