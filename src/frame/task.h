// frame/task.h: a task that starts now and reports later, on the main thread, that it has
// finished or failed; the unit of work of a TaskQueue (frame/task_queue.h). T is the task
// type itself (a task reports with itself). Tasks are held by std::shared_ptr.
#pragma once

#include <memory>
#include <utility>

#include "frame/multicast_delegate.h"

namespace Tidewell::Common {

template <class T>
class ITask : public std::enable_shared_from_this<T> {
 public:
  using Handlers = MulticastDelegate<void(std::shared_ptr<T>)>;

  virtual ~ITask() = default;

  // Called with the task when it has finished.
  Handlers& Complete() { return complete_; }
  void SetComplete(Handlers handlers) { complete_ = std::move(handlers); }
  // Called with the task when it has failed.
  Handlers& Error() { return error_; }
  void SetError(Handlers handlers) { error_ = std::move(handlers); }

  // Begins the work; may report before returning.
  virtual void Start() = 0;
  // Abandons the work; a stopped task need not report anything.
  virtual void Stop() = 0;

 protected:
  ITask() = default;

  // Report with this task, which must be held by a std::shared_ptr. A queue lets go of the
  // task when it hears the report, so touch no member after these return.
  void InvokeComplete() { complete_(this->shared_from_this()); }
  void InvokeError() { error_(this->shared_from_this()); }

 private:
  Handlers complete_;
  Handlers error_;
};

}  // namespace Tidewell::Common
