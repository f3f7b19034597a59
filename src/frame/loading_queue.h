// frame/loading_queue.h: the task queue of the loading screen: start-up tasks with weights,
// the averaged progress of the running tasks and the text to show, and a signal per finished
// task.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frame/loading_task.h"
#include "frame/task_queue.h"

namespace Tidewell::Playkit::Initialization {

class LoadingQueue : public Common::TaskQueue<ILoadingTask> {
 public:
  // Called with each task that completes, before the queue reacts to the completion.
  Handlers TaskDone;

  LoadingQueue(int maxThreads, Common::TaskQueueMode mode) : TaskQueue(maxThreads, mode) {}

  int Weight() const { return WeightRunning() + WeightQueued(); }  // of every task held
  int WeightRunning() const;                                       // of the running tasks
  int WeightQueued() const;                                        // of the queued tasks
  // The mean progress of the running tasks that report one (0 or more); -1 when no task runs
  // or none of them reports progress.
  float ProgressCurrentTasks() const;
  // The text of the first running task (start order) that has one; none otherwise.
  std::optional<std::string> LoadingText() const;

 protected:
  void OnTaskComplete(std::shared_ptr<ILoadingTask> task) override;
};

}  // namespace Tidewell::Playkit::Initialization
