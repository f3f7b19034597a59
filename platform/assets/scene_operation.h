// assets/scene_operation.h: the shared handle of a scene load or unload that the scene manager
// runs over frames (assets/scene_manager.h). Game code polls it (loading bars) or subscribes
// to its completion stream; the scene manager advances it from the frame loop.
#pragma once

#include <exception>
#include <memory>

#include "async/cancellation.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace assets {

class SceneOperation : public std::enable_shared_from_this<SceneOperation> {
 public:
  // 0 at the start; a load rises while the file is read and the objects are built, holds at
  // 0.9 while activation is not allowed, and reaches 1 when done.
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }  // finished, or failed (see Error)

  // A load activates the scene's objects only while this is true (the default).
  bool AllowSceneActivation() const { return allow_activation_; }
  void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }

  // The scene while it is loaded (during a load, from the frame the file was read); null
  // otherwise. Valid while the engine lives.
  engine::Scene* GetScene() const;
  int BuildIndex() const { return build_index_; }  // of the scene it loads or unloads

  // Why the operation failed (a LoadError, async::OperationCanceled...), or null.
  std::exception_ptr Error() const { return error_; }

  // Fires once when the operation is done (after a load has activated the objects), then
  // completes; a failure is delivered as the stream's error. Subscribing late replays that.
  rx::Observable<rx::Unit> Completed() const;

 private:
  friend class SceneManager;
  SceneOperation(engine::Engine& engine, int build_index)
      : engine_(&engine), build_index_(build_index) {}

  void SetScene(engine::Scene& scene);
  void Finish();
  void Fail(std::exception_ptr error);

  engine::Engine* engine_;
  int build_index_;
  engine::Scene* scene_ = nullptr;
  int scene_handle_ = 0;  // scene pointers can be reused; handles are unique
  float progress_ = 0.0f;
  bool allow_activation_ = true;
  bool done_ = false;
  std::exception_ptr error_;
  rx::Subject<rx::Unit> completed_;
  async::CancellationSource cancel_;
};

}  // namespace assets
