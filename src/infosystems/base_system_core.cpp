/*
 * Holds back a system's ticks until its asynchronous enable step completes, which sets
 * _initialized. Each deactivation raises activation_, and work that was started earlier compares
 * its stored number with it to find out that it is stale.
 */
#include "infosystems/base_system_core.h"

#include <exception>
#include <utility>

#include "async/unhandled_error.h"
#include "infosystems/system_markers.h"

namespace Quenby::Common::InfoSystems::SystemImplementation {

void BaseSystemCore<>::OnProviderUpdate(float dt) {
  if (_initialized.Value()) OnUpdate(dt);
}

void BaseSystemCore<>::OnProviderFixedUpdate() {
  if (_initialized.Value()) OnFixedUpdate();
}

void BaseSystemCore<>::OnProviderLateUpdate() {
  if (_initialized.Value()) OnLateUpdate();
}

void BaseSystemCore<>::OnCreate() {
  // The marker interfaces a system derives from decide which ticks it subscribes to; this happens
  // before OnSystemCreate runs.
  if (dynamic_cast<ISystemWithUpdate*>(this)) {
    _withUpdate = true;
    SubscribeUpdate();
  }
  if (dynamic_cast<ISystemWithFixedUpdate*>(this)) {
    _withFixedUpdate = true;
    SubscribeFixedUpdate();
  }
  if (dynamic_cast<ISystemWithLateUpdate*>(this)) {
    _withLateUpdate = true;
    SubscribeLateUpdate();
  }
  OnSystemCreate();
}

void BaseSystemCore<>::OnActivate() {
  // Reset before OnSystemEnable is called, so that a reactivated system does not tick on the
  // strength of its previous activation.
  _initialized.SetValue(false);
  async::Forget(Enable(engine::Ref<BaseSystemCore>(this), activation_, OnSystemEnable()));
}

void BaseSystemCore<>::OnDeactivate() {
  try {
    OnSystemDisable();
  } catch (...) {
    // The subscriptions end even when the system's own code fails.
    ++activation_;
    LifetimeDisposables.Clear();
    throw;
  }
  ++activation_;
  LifetimeDisposables.Clear();
}

async::Task<> BaseSystemCore<>::Enable(engine::Ref<BaseSystemCore> self, std::uint64_t activation,
                                       async::Task<> enable) {
  co_await enable;
  // The system may be gone or restarted after the wait. A wait begun at activation 3 finds 4 after
  // a deactivation and must not mark the new activation as ready.
  if (!self || self->activation_ != activation) co_return;
  self->_initialized.SetValue(true);
}

// The subscription lives in the info's LifetimeDisposables, so an info deactivated first takes its
// pending action with it. First() limits the action to one run.
void BaseSystemCore<>::DeferUntilInitialized(InfoImplementation::BaseInfoCore<>& info,
                                             std::function<void()> action) {
  const std::uint64_t activation = activation_;
  info.LifetimeDisposables.Add(_initialized.AsObservable()
                                   .Where([](bool value) { return value; })
                                   .First()
                                   .Subscribe([this, activation, action = std::move(action)](bool) {
                                     if (activation_ != activation) return;
                                     // The action runs inside the notification from _initialized,
                                     // so an exception is reported here and does not travel back
                                     // into the code that set the value.
                                     try {
                                       action();
                                     } catch (...) {
                                       async::ReportUnhandledError(std::current_exception());
                                     }
                                   }));
}

}  // namespace Quenby::Common::InfoSystems::SystemImplementation
