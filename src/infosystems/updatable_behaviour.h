// infosystems/updatable_behaviour.h: a behaviour that receives its ticks from the update
// provider rather than from its own engine callbacks. It subscribes one, two or all three
// tick operations and is unsubscribed from all three when it is destroyed (deactivation does
// not unsubscribe). Base of every system (base_system_core.h).
#pragma once

#include "engine/behaviour.h"

namespace Quenby::Common {

class UpdatableBehaviour : public engine::Behaviour {
 protected:
  UpdatableBehaviour() = default;

  virtual void OnProviderUpdate(float dt) = 0;  // per frame; dt is the frame's time step
  virtual void OnProviderFixedUpdate() = 0;     // per physics step
  virtual void OnProviderLateUpdate() = 0;      // after each frame
  // Unsubscribes all three tick operations; an override must call this one.
  void OnDestroy() override;

  // Subscribe a tick operation, creating the provider if needed; twice changes nothing.
  void SubscribeUpdate();
  void SubscribeFixedUpdate();
  void SubscribeLateUpdate();
  // Unsubscribe a tick operation while the provider is alive; otherwise (shutdown) do
  // nothing and never create a provider.
  void UnsubscribeUpdate();
  void UnsubscribeFixedUpdate();
  void UnsubscribeLateUpdate();
};

}  // namespace Quenby::Common
