// engine/behaviour.h: a component with lifecycle and frame callbacks, and routines.
//
// Callback order (the engine's loop calls these; see engine/engine.h for the frame phases):
// - OnCreate: once, when the owner is first active in the hierarchy (enabled or not), before
//   that component's first OnActivate. Components of a template get it after all fields of
//   the whole template are set.
// - OnActivate / OnDeactivate: when "owner active in hierarchy and enabled" becomes true /
//   false. Activation walks the tree parent before children, components in order; so does
//   deactivation. Deactivation stops the behaviour's routines.
// - OnFirstFrame: once, in the first-frame phase of the first frame the behaviour is active
//   at, before its first OnFrame.
// - OnFrame, OnPhysicsStep, OnAfterFrame: each frame / fixed step while active.
// - OnDestroy: when the destroyed object is freed at the end of the frame, after OnDeactivate,
//   only for behaviours that got OnCreate.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return active_; }  // activation delivered and not undone

  // Starts a routine owned by this behaviour; it runs at once to its first wait. Routines end
  // when the behaviour is deactivated or destroyed. An inactive behaviour cannot start one:
  // the routine is dropped and an error logged, and the returned handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines() { routines_.StopAll(); }
  std::size_t RunningRoutineCount() const { return routines_.Count(); }

 protected:
  Behaviour() = default;

  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnAfterFrame() {}

 private:
  friend class Engine;
  friend class SceneObject;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate has run
  bool active_ = false;   // OnActivate delivered, OnDeactivate not yet
  bool started_ = false;  // OnFirstFrame has run
  bool start_pending_ = false;
  std::size_t active_slot_ = static_cast<std::size_t>(-1);  // index in the engine's active list
  RoutineRunner routines_;
};

}  // namespace engine
