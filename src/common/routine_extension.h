// common/routine_extension.h: running a timed routine from code that is not a behaviour,
// on the shared runner (common/routine_manager.h). Such routines belong to no screen and
// live until they end or are stopped.
#pragma once

#include "engine/routine.h"

class RoutineExtension {
 public:
  RoutineExtension() = delete;

  // Starts `routine` on the shared runner.
  static engine::RoutineHandle Run(engine::Routine routine);
  // Stops a routine started with Run.
  static void Stop(const engine::RoutineHandle& handle);
};
