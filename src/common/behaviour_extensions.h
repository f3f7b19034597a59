// common/behaviour_extensions.h: one-shot and repeating timers that run as routines of a
// given behaviour (so they stop when it is deactivated), and the rect-transform lookup.
// GUI messages and effects start their timers with these.
#pragma once

#include <functional>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"

namespace BehaviourExtensions {

using Action = std::function<void()>;

// Runs `action` once after `delay` seconds of game time. Empty handle for a null behaviour
// (or one that cannot run routines: the engine logs that).
engine::RoutineHandle StartBehaviourTimer(engine::Behaviour* behaviour, float delay, Action action);
// As above; with `repeatable` the action runs again every `delay` seconds.
engine::RoutineHandle StartBehaviourTimer(engine::Behaviour* behaviour, float delay,
                                          bool repeatable, Action action);
// As above; with `ignore_time_scale` the delay is measured in real time. A repeating timer
// whose delay is 0 or less runs once per frame.
engine::RoutineHandle StartBehaviourTimer(engine::Behaviour* behaviour, float delay,
                                          bool repeatable, bool ignore_time_scale, Action action);

// Stops the timer on the behaviour (when it still exists) and clears `routine`.
void StopBehaviourTimer(const engine::Ref<engine::Behaviour>& behaviour,
                        engine::RoutineHandle& routine);

// The behaviour's transform if it is a rect transform, else null.
engine::RectTransform* RectTransform(const engine::Behaviour& behaviour);

}  // namespace BehaviourExtensions
