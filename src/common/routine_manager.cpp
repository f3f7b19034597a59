#include "common/routine_manager.h"

#include <utility>

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace Tidewell::Utils {

// A handle rather than a plain pointer: the runner goes when its engine does (tests make
// many engines), and a handle then reads null instead of dangling.
engine::Ref<RoutineManager> RoutineManager::instance;

void RoutineManager::Initialize() {
  if (instance) return;
  engine::Engine& e = engine::Engine::Current();
  engine::SceneObject& object = e.CreateObject(kObjectName);
  e.MarkPersistent(object);
  instance = &object.AddComponent<RoutineManager>();
}

IRoutineManager& RoutineManager::Instance() {
  Initialize();
  return *instance;
}

engine::RoutineHandle RoutineManager::Run(engine::Routine routine) {
  return StartRoutine(std::move(routine));
}

void RoutineManager::Stop(const engine::RoutineHandle& handle) {
  StopRoutine(handle);
}

}  // namespace Tidewell::Utils
