/*
 * Passes changes of the enabled flag to the engine, which decides on callbacks, and lets routines
 * start only while the behaviour is active.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"
#include "logging/log.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first, since UpdateBehaviour rereads it after OnCreate.
  Owner().GetEngine().UpdateBehaviour(*this, Owner().ActiveInHierarchy(), enabled_);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!active_) {
    logging::LogError("Behaviour: cannot start a routine on \"" + Name() +
                      "\": the behaviour is not active");
    return {};
  }
  return routines_.Start(std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  routines_.Stop(handle);
}

}  // namespace engine
