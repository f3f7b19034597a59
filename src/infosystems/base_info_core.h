// infosystems/base_info_core.h: the lifecycle every info runs: take the registry on creation,
// register after the asynchronous enable step on activation, unregister on deactivation.
// Concrete infos derive from BaseInfo<T> (base_info.h), which closes the host callbacks;
// systems read infos through the registry (Infos).
#pragma once

#include <concepts>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "infosystems/info_linked_list.h"
#include "infosystems/infos.h"
#include "rx/disposable.h"

namespace Quenby::Common::InfoSystems::InfoImplementation {

template <class... T>
class BaseInfoCore;

// What every info has, registered or not.
template <>
class BaseInfoCore<> : public engine::Behaviour {
 public:
  // The info's own subscriptions and the notifications systems hold pending for it;
  // cleared when the info is deactivated.
  rx::DisposableBag LifetimeDisposables;

 protected:
  BaseInfoCore() = default;
};

// An info listed under T in the registry while it is active. T is the concrete info class
// itself (class RoomInfo : public BaseInfo<RoomInfo>); a class deriving from a concrete info
// is listed under its base's T.
template <class T>
class BaseInfoCore<T> : public BaseInfoCore<> {
 public:
  // The registry's live list of T; empty when there is no registry (shutdown).
  static SystemImplementation::InfoList<T> GetAllInfos() {
    auto* registry = SystemImplementation::Infos::Instance();
    return registry ? registry->template GetInfosOfType<T>() : SystemImplementation::InfoList<T>();
  }

 protected:
  BaseInfoCore() = default;

  // Creation: takes the registry (creating it if needed), then OnInfoCreate().
  void OnCreate() override {
    static_assert(std::derived_from<T, BaseInfoCore<T>>,
                  "an info names itself: class X : public BaseInfo<X>");
    infos = SystemImplementation::Infos::Instance();
    OnInfoCreate();
  }
  void OnFirstFrame() override {}
  // Activation: starts OnInfoEnable() and registers when it completes, unless the info was
  // deactivated meanwhile (the wait is held in LifetimeDisposables).
  void OnActivate() override {
    auto token = async::CancelWith(LifetimeDisposables);
    async::Forget(RegisterWhenEnabled(engine::Ref<BaseInfoCore>(this), OnInfoEnable(), token));
  }
  // Deactivation: clears LifetimeDisposables, then unregisters if registered.
  void OnDeactivate() override {
    LifetimeDisposables.Clear();
    if (_nodeInContainer.List() && infos) infos->RemoveInfo<T>(Self(), _nodeInContainer);
  }
  void OnDestroy() override {}

  // Awaited before each registration; completes at once by default. An info may wait here
  // for what it needs. A failure means the info does not register this activation.
  virtual async::Task<> OnInfoEnable() { co_return; }
  // Once, on creation, after the registry is known. Does nothing by default.
  virtual void OnInfoCreate() {}

  // The registry this info registers with, taken on creation; null during shutdown.
  engine::Ref<SystemImplementation::Infos> infos;

 private:
  T& Self() { return static_cast<T&>(*this); }

  static async::Task<> RegisterWhenEnabled(engine::Ref<BaseInfoCore> self, async::Task<> enable,
                                           async::CancellationToken token) {
    co_await enable;
    if (token.IsCanceled() || !self) co_return;
    if (self->infos) self->infos->template AddInfo<T>(self->Self(), self->_nodeInContainer);
  }

  // The info's place in the registry's list of T while it is registered.
  SystemImplementation::InfoNode _nodeInContainer;
};

}  // namespace Quenby::Common::InfoSystems::InfoImplementation
