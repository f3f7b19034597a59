// frame/debug_tools.h: an optional developer aid on a scene object: it signals exceptions on
// the device by showing a crash-signal picture (or, without one, the on-device log console),
// and shows the log console and the frame-rate counter when asked to. The picture, console
// and counter are scene objects of the developer tools' authored content.
#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "logging/log_type.h"
#include "rx/disposable.h"

namespace Quenby::Common::Misc {

class DebugTools : public engine::Behaviour {
 public:
  // ---- authored settings (set before the object becomes active)
  void SetForceExecutionInNonDevEnvironment(bool value) {
    _forceExecutionInNonDevEnvironment = value;
  }
  void SetConsole(bool value) { _console = value; }  // show the log console
  void SetFps(bool value) { _fps = value; }          // show the frame-rate counter
  void SetCrashSignalImage(engine::SceneObject* image) { _crashSignalImage = image; }
  void SetConsoleRootObj(engine::SceneObject* root) { _consoleRootObj = root; }
  void SetFpsRootObj(engine::SceneObject* root) { _fpsRootObj = root; }

 protected:
  // Without the force flag, deactivates its own object. Otherwise hides the crash signal,
  // starts watching the log for exceptions and shows the console and counter as set.
  void OnActivate() override;
  void OnDeactivate() override;  // stops watching the log

 private:
  void OnLogMessage(logging::LogType type);

  bool _forceExecutionInNonDevEnvironment = false;
  bool _console = false;
  bool _fps = false;
  engine::Ref<engine::SceneObject> _crashSignalImage;
  engine::Ref<engine::SceneObject> _consoleRootObj;
  engine::Ref<engine::SceneObject> _fpsRootObj;
  rx::DisposableBag _lifetimeDisposables;
};

}  // namespace Quenby::Common::Misc
