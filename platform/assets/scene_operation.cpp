/*
 * Tracks one load or unload for the scene manager and tells subscribers how it ended. Finish and
 * Fail set done_ before they notify, so a handler sees the final state. Completed goes by the same
 * flag to choose between the live subject and a replay of the stored outcome.
 */
#include "assets/scene_operation.h"

#include "async/unhandled_error.h"

namespace assets {

// The stored pointer is only compared until a loaded scene matches both it and the handle, so a
// new scene at a reused address is not mistaken for the old one.
engine::Scene* SceneOperation::GetScene() const {
  if (!scene_) return nullptr;
  for (const auto& scene : engine_->LoadedScenes())
    if (scene.get() == scene_ && scene->Handle() == scene_handle_) return scene_;
  return nullptr;
}

void SceneOperation::SetScene(engine::Scene& scene) {
  scene_ = &scene;
  scene_handle_ = scene.Handle();
}

void SceneOperation::Finish() {
  progress_ = 1.0f;
  done_ = true;
  // A subscriber's failure is its own: report it and let the operation stand.
  try {
    completed_.OnNext(rx::Unit{});
    completed_.OnCompleted();
  } catch (...) {
    async::ReportUnhandledError(std::current_exception());
  }
}

void SceneOperation::Fail(std::exception_ptr error) {
  error_ = error;
  done_ = true;
  try {
    completed_.OnError(error);
  } catch (...) {
    async::ReportUnhandledError(std::current_exception());
  }
}

rx::Observable<rx::Unit> SceneOperation::Completed() const {
  auto self = shared_from_this();
  return rx::Observable<rx::Unit>([self](rx::Observer<rx::Unit> observer) -> rx::Disposable {
    if (!self->done_) return self->completed_.Subscribe(std::move(observer));
    if (self->error_) {
      observer.Error(self->error_);
    } else {
      observer.Next(rx::Unit{});
      observer.Completed();
    }
    return rx::Disposable();
  });
}

}  // namespace assets
