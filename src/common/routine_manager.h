// common/routine_manager.h: the shared routine runner, for code that is not a behaviour
// (lookups that wait for a screen, helpers of static classes). It is a behaviour on a scene
// object of its own that survives scene unloads; RoutineExtension (common/routine_extension.h)
// is the usual way in.
#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace Tidewell::Utils {

// Runs routines and stops them by handle.
class IRoutineManager {
 public:
  virtual engine::RoutineHandle Run(engine::Routine routine) = 0;  // starts it
  virtual void Stop(const engine::RoutineHandle& handle) = 0;      // ends it, if running

 protected:
  ~IRoutineManager() = default;
};

class RoutineManager final : public engine::Behaviour, public IRoutineManager {
 public:
  // The name of the runner's scene object.
  static constexpr const char* kObjectName = "RoutineManager";

  // Start of the application: creates the runner's persistent object in the current engine,
  // unless one is alive already.
  static void Initialize();
  // The runner of the current engine, created first if there is none (or it was destroyed).
  static IRoutineManager& Instance();

  engine::RoutineHandle Run(engine::Routine routine) override;
  void Stop(const engine::RoutineHandle& handle) override;

 private:
  static engine::Ref<RoutineManager> instance;
};

}  // namespace Tidewell::Utils
