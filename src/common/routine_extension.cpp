#include "common/routine_extension.h"

#include <utility>

#include "common/routine_manager.h"

// The runner is asked for each time rather than kept from the first call: a kept one would
// outlive its engine, and a runner made after the first call would never be seen.
engine::RoutineHandle RoutineExtension::Run(engine::Routine routine) {
  return Tidewell::Utils::RoutineManager::Instance().Run(std::move(routine));
}

void RoutineExtension::Stop(const engine::RoutineHandle& handle) {
  Tidewell::Utils::RoutineManager::Instance().Stop(handle);
}
