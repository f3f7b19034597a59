#include "common/behaviour_extensions.h"

#include <utility>

#include "engine/engine.h"

namespace BehaviourExtensions {

namespace {

engine::Routine ScaledTimer(float delay, bool repeatable, Action action) {
  do {
    // A repetition without a delay would never wait: it waits a frame instead.
    if (repeatable && delay <= 0) {
      co_await engine::NextFrame();
    } else {
      co_await engine::WaitSeconds(delay);
    }
    if (action) action();
  } while (repeatable);
}

engine::Routine UnscaledTimer(float delay, bool repeatable, Action action) {
  const engine::Engine& e = engine::Engine::Current();
  do {
    const double due = e.UnscaledTime() + delay;
    // The real-time check alone never waits for a delay of 0 or less; a repetition then
    // waits one frame so it cannot run forever within one frame.
    if (repeatable && delay <= 0) co_await engine::NextFrame();
    while (e.UnscaledTime() < due - rx::kTimeEpsilon) co_await engine::NextFrame();
    if (action) action();
  } while (repeatable);
}

}  // namespace

engine::RoutineHandle StartBehaviourTimer(engine::Behaviour* behaviour, float delay,
                                          Action action) {
  return StartBehaviourTimer(behaviour, delay, false, false, std::move(action));
}

engine::RoutineHandle StartBehaviourTimer(engine::Behaviour* behaviour, float delay,
                                          bool repeatable, Action action) {
  return StartBehaviourTimer(behaviour, delay, repeatable, false, std::move(action));
}

engine::RoutineHandle StartBehaviourTimer(engine::Behaviour* behaviour, float delay,
                                          bool repeatable, bool ignore_time_scale, Action action) {
  if (behaviour == nullptr) return {};
  if (ignore_time_scale) {
    return behaviour->StartRoutine(UnscaledTimer(delay, repeatable, std::move(action)));
  }
  return behaviour->StartRoutine(ScaledTimer(delay, repeatable, std::move(action)));
}

void StopBehaviourTimer(const engine::Ref<engine::Behaviour>& behaviour,
                        engine::RoutineHandle& routine) {
  if (!routine) return;
  if (behaviour) behaviour->StopRoutine(routine);
  routine = {};
}

engine::RectTransform* RectTransform(const engine::Behaviour& behaviour) {
  return dynamic_cast<engine::RectTransform*>(&behaviour.GetTransform());
}

}  // namespace BehaviourExtensions
