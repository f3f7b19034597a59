/*
 * Connects a behaviour's three tick methods to the update provider's lists. Subscribing and
 * unsubscribing each bind the method to this object anew, and the two actions match because target
 * and function are equal, so no handle is stored. The bound methods are virtual, so a tick reaches
 * the derived class's override.
 */
#include "infosystems/updatable_behaviour.h"

#include "infosystems/update_provider.h"

namespace Quenby::Common {

namespace {
using UpdateAction = UpdateProvider::UpdateAction;
using TickAction = UpdateProvider::TickAction;
}  // namespace

void UpdatableBehaviour::OnDestroy() {
  // No record is kept of what was subscribed; removing an absent action changes nothing.
  UnsubscribeUpdate();
  UnsubscribeFixedUpdate();
  UnsubscribeLateUpdate();
}

void UpdatableBehaviour::SubscribeUpdate() {
  UpdateProvider::Instance().SubscribeUpdate(
      UpdateAction::Bind<&UpdatableBehaviour::OnProviderUpdate>(*this));
}

void UpdatableBehaviour::SubscribeFixedUpdate() {
  UpdateProvider::Instance().SubscribeFixedUpdate(
      TickAction::Bind<&UpdatableBehaviour::OnProviderFixedUpdate>(*this));
}

void UpdatableBehaviour::SubscribeLateUpdate() {
  UpdateProvider::Instance().SubscribeLateUpdate(
      TickAction::Bind<&UpdatableBehaviour::OnProviderLateUpdate>(*this));
}

void UpdatableBehaviour::UnsubscribeUpdate() {
  // Instance() would create a provider if none were left, so teardown has to stop here first.
  if (!UpdateProvider::IsAlive()) return;
  UpdateProvider::Instance().UnSubscribeUpdate(
      UpdateAction::Bind<&UpdatableBehaviour::OnProviderUpdate>(*this));
}

void UpdatableBehaviour::UnsubscribeFixedUpdate() {
  if (!UpdateProvider::IsAlive()) return;
  UpdateProvider::Instance().UnSubscribeFixedUpdate(
      TickAction::Bind<&UpdatableBehaviour::OnProviderFixedUpdate>(*this));
}

void UpdatableBehaviour::UnsubscribeLateUpdate() {
  if (!UpdateProvider::IsAlive()) return;
  UpdateProvider::Instance().UnSubscribeLateUpdate(
      TickAction::Bind<&UpdatableBehaviour::OnProviderLateUpdate>(*this));
}

}  // namespace Quenby::Common
