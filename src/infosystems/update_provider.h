// infosystems/update_provider.h: the one dispatcher of per-frame, per-physics-step and
// after-frame ticks. Objects that want ticks subscribe an action here instead of each getting
// its own engine callback; the dispatcher is a behaviour on a persistent scene object, made
// on first use. Called by UpdatableBehaviour (updatable_behaviour.h) and so by every system
// with a tick marker.
#pragma once

#include <cstddef>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "frame/delegate.h"
#include "frame/multicast_delegate.h"

namespace Quenby::Common {

class UpdateProvider final : public engine::Behaviour {
 public:
  using UpdateAction = Tidewell::Common::Delegate<void(float)>;  // takes the frame's time step
  using TickAction = Tidewell::Common::Delegate<void()>;

  UpdateProvider() = default;

  // The dispatcher: the remembered one while it lives; else an active one found in the
  // loaded scenes (logged as an error, then adopted); else a new one on a new object named
  // "UpdateProvider". It is made persistent and alive.
  static UpdateProvider& Instance();
  // True when a dispatcher lives and is alive (not destroyed, the app not quitting). Never
  // creates one.
  static bool IsAlive();

  // Append the action to its list unless an equal one (same target, same function) is there.
  void SubscribeUpdate(const UpdateAction& action);
  void SubscribeFixedUpdate(const TickAction& action);
  void SubscribeLateUpdate(const TickAction& action);
  // Remove the last equal action from its list; an absent action changes nothing.
  void UnSubscribeUpdate(const UpdateAction& action);
  void UnSubscribeFixedUpdate(const TickAction& action);
  void UnSubscribeLateUpdate(const TickAction& action);

  // How many actions each list holds.
  std::size_t UpdateCount() const { return OnUpdate.Count(); }
  std::size_t FixedUpdateCount() const { return OnFixedUpdate.Count(); }
  std::size_t LateUpdateCount() const { return OnLateUpdate.Count(); }

 protected:
  // Each dispatch calls the list as it was when it began, in subscription order. An action
  // that throws ends the dispatch of that tick; the engine reports the error.
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

 private:
  Tidewell::Common::MulticastDelegate<void(float)> OnUpdate;
  Tidewell::Common::MulticastDelegate<void()> OnFixedUpdate;
  Tidewell::Common::MulticastDelegate<void()> OnLateUpdate;
  bool _alive = false;  // usable; set on adoption, cleared on destruction and quit

  static inline engine::Ref<UpdateProvider> _curMgr;
};

}  // namespace Quenby::Common
