// common/queue_extension.h: walking a queue (std::queue) front to back without dequeuing.
#pragma once

#include <queue>
#include <vector>

#include "common/errors.h"
#include "common/linked_list_extension.h"

namespace Quenby::Common::Extensions {

namespace QueueExtension {

namespace detail {
// std::queue keeps its elements in a protected member; a derived type may read it.
template <class T, class C>
struct ContainerOf : std::queue<T, C> {
  static const C& Get(const std::queue<T, C>& queue) { return queue.*(&ContainerOf::c); }
};
}  // namespace detail

// Calls action(item) front to back, leaving the queue as it is. The action gets a copy
// taken before the walk; enqueuing or dequeuing during the walk is an InvalidOperationError.
template <class T, class C, class Action>
void ForEach(const std::queue<T, C>& queue, Action&& action) {
  const C& items = detail::ContainerOf<T, C>::Get(queue);
  const std::vector<T> snapshot(items.begin(), items.end());
  for (const T& item : snapshot) {
    action(item);
    if (queue.size() != snapshot.size()) {
      throw Tidewell::Common::InvalidOperationError(ILinkedListExtension::kModifiedError);
    }
  }
}

}  // namespace QueueExtension

}  // namespace Quenby::Common::Extensions
