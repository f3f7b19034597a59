/*
 * Sums weights and averages progress over the base queue's running and queued tasks, afresh on
 * every call, and announces each finished task before the base queue handles it.
 */
#include "frame/loading_queue.h"

namespace Tidewell::Playkit::Initialization {

int LoadingQueue::WeightRunning() const {
  int weight = 0;
  for (const auto& task : Running()) weight += task->Weight();
  return weight;
}

int LoadingQueue::WeightQueued() const {
  int weight = 0;
  for (const auto& task : Queued()) weight += task->Weight();
  return weight;
}

float LoadingQueue::ProgressCurrentTasks() const {
  float sum = 0;
  int count_with_progress = 0;
  for (const auto& task : Running()) {
    const float progress = task->Progress();
    // Tasks without progress stay out of the divisor too: 0.5, -1 and 1.0 average to 0.75.
    if (progress < 0) continue;
    sum += progress;
    ++count_with_progress;
  }
  return count_with_progress == 0 ? -1.0f : sum / static_cast<float>(count_with_progress);
}

std::optional<std::string> LoadingQueue::LoadingText() const {
  for (const auto& task : Running())
    if (auto text = task->LoadingText()) return text;
  return std::nullopt;
}

void LoadingQueue::OnTaskComplete(std::shared_ptr<ILoadingTask> task) {
  // Listeners still find the task in Running(); the base call then removes it and may start
  // others.
  TaskDone(task);
  TaskQueue::OnTaskComplete(std::move(task));
}

}  // namespace Tidewell::Playkit::Initialization
