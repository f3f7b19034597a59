// infosystems/base_system_core.h: what every system runs: the asynchronous enable step on
// activation, a typed notification for each info of its types that is or becomes registered
// and for each one removed, and, with a tick marker (system_markers.h), ticks carrying the
// live lists of its infos. BaseSystemCore<> binds no info type; BaseSystemCore<T0> to
// BaseSystemCore<T0, ..., T4> each add one type to the arity below.
// Concrete systems derive from BaseSystem<...> (base_system.h), which closes the host
// callbacks; the info registry (infos.h) drives the notifications.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "async/task.h"
#include "engine/ref.h"
#include "infosystems/base_info_core.h"
#include "infosystems/info_linked_list.h"
#include "infosystems/infos.h"
#include "infosystems/updatable_behaviour.h"
#include "rx/disposable.h"
#include "rx/reactive_property.h"

// With the same type twice (BaseSystemCore<RoomInfo, RoomInfo>) a later arity's typed hook
// overrides the earlier one's, which is how such a system is told twice; it cannot be marked.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif

namespace Quenby::Common::InfoSystems::SystemImplementation {

template <class... T>
class BaseSystemCore;

template <>
class BaseSystemCore<> : public UpdatableBehaviour {
 public:
  // The system's subscriptions and streams; cleared on deactivation.
  rx::DisposableBag LifetimeDisposables;

 protected:
  BaseSystemCore() = default;

  // False from each activation until OnSystemEnable() completes, then true until the next
  // activation (deactivation keeps it).
  const rx::ReadOnlyReactiveProperty<bool>& Initialized() const { return _initialized; }

  // Ticks from the update provider (whatever the system's activity): only while initialized.
  void OnProviderUpdate(float dt) override;
  void OnProviderFixedUpdate() override;
  void OnProviderLateUpdate() override;

  // Creation: subscribes the ticks of the markers the class implements, then OnSystemCreate().
  void OnCreate() override;
  // Activation: Initialized = false, then OnSystemEnable() runs on without being waited for;
  // its completion sets Initialized = true (at once when it completes synchronously).
  void OnActivate() override;
  // Deactivation: OnSystemDisable(), then LifetimeDisposables is cleared.
  void OnDeactivate() final;

  // Awaited on every activation; completes at once by default. Until it completes the
  // system gets no typed notification and no tick. A failure keeps the system silent until
  // its next activation and is reported as an unhandled error.
  virtual async::Task<> OnSystemEnable() { co_return; }
  // Once, on creation, before the registry and the type fields are known.
  virtual void OnSystemCreate() {}
  // On deactivation, before the system's subscriptions end.
  virtual void OnSystemDisable() {}
  virtual void OnUpdate(float dt) { (void)dt; }
  virtual void OnFixedUpdate() {}
  // After-frame tick, with ISystemWithLateUpdate, while initialized.
  virtual void OnLateUpdate() {}

  // Runs `action` at the first true of Initialized in this activation. The wait is held in
  // the info's LifetimeDisposables, so it ends when the info is deactivated; it also ends
  // when the system is deactivated first. A deferred action that throws is reported as an
  // unhandled error and the other deferred ones still run.
  void DeferUntilInitialized(InfoImplementation::BaseInfoCore<>& info,
                             std::function<void()> action);

  // Announces the infos listed in `list` when the walk begins, in list order, through
  // `announce`: infos on inactive objects are skipped; while not initialized the
  // announcement waits (DeferUntilInitialized) and checks activity again before it runs.
  template <class T, class Announce>
  void AnnounceExisting(InfoList<T> list, Announce announce);

  // True when the pair's type is `type`.
  static bool IsOfType(const InfoPair& pair, const std::type_info* type) {
    return type && pair.Type == std::type_index(*type);
  }

 private:
  static async::Task<> Enable(engine::Ref<BaseSystemCore> self, std::uint64_t activation,
                              async::Task<> enable);

  rx::ReactiveProperty<bool> _initialized{false};
  bool _withUpdate = false;
  bool _withFixedUpdate = false;
  bool _withLateUpdate = false;
  // Changes on every deactivation; an enable step or a deferred announcement of an earlier
  // activation then does nothing.
  std::uint64_t activation_ = 0;
};

template <class T, class Announce>
void BaseSystemCore<>::AnnounceExisting(InfoList<T> list, Announce announce) {
  std::vector<engine::Ref<T>> listed;
  listed.reserve(list.Count());
  for (T& info : list) listed.emplace_back(&info);
  const std::uint64_t activation = activation_;
  for (const auto& ref : listed) {
    if (activation_ != activation) return;  // an announcement deactivated the system
    T* info = ref.Get();
    if (!info || !info->Owner().ActiveInHierarchy()) continue;
    if (_initialized.Value()) {
      announce(*info);
      continue;
    }
    DeferUntilInitialized(*info, [ref, announce] {
      if (T* i = ref.Get(); i && i->Owner().ActiveInHierarchy()) announce(*i);
    });
  }
}

// A system over the infos of T0.
template <class T0>
class BaseSystemCore<T0> : public BaseSystemCore<> {
  using Base = BaseSystemCore<>;

 protected:
  BaseSystemCore() = default;

  // The registry, taken on creation; null before, and during shutdown.
  Infos* InfosContainer() const { return _infosContainer.Get(); }
  // T0, set on creation; null before.
  const std::type_info* T0Type() const { return _t0Type; }
  // The registry's live list of T0.
  InfoList<T0> Info0List() const { return ListOf<T0>(_t0Type); }

  void OnCreate() override {
    static_assert(std::derived_from<T0, InfoImplementation::BaseInfoCore<>>,
                  "a system's types are info types");
    Base::OnCreate();
    _infosContainer = Infos::Instance();
    _t0Type = &typeid(T0);
  }

  // Announces the listed T0 infos, then follows the registry's registrations and removals.
  void OnActivate() override {
    Base::OnActivate();
    if (!_infosContainer) return;
    AnnounceExisting(Info0List(), [this](T0& info) { this->OnInfoRegistered(info); });
    LifetimeDisposables.Add(_infosContainer->NewInfoAdded.Subscribe(
        [this](const InfoPair& pair) { HandleNewInfo(pair); }));
    LifetimeDisposables.Add(_infosContainer->InfoRemoved.Subscribe([this](const InfoPair& pair) {
      if (Initialized().Value()) this->OnInfoRemoved(pair);
    }));
  }

  void OnProviderUpdate(float dt) override {
    if (Initialized().Value()) OnUpdate(dt, Info0List());
  }
  void OnProviderFixedUpdate() override {
    if (Initialized().Value()) OnFixedUpdate(Info0List());
  }

  // A registration of any type reached the initialized system; each arity, lowest first,
  // announces it when the type is its own and the info's object is active.
  virtual void OnNewInfoAdded(const InfoPair& pair) {
    if (IsOfType(pair, _t0Type) && pair.Info->Owner().ActiveInHierarchy())
      OnInfoRegistered(static_cast<T0&>(*pair.Info));
  }
  // A removal of any type reached the initialized system; each arity, lowest first, reports
  // it when the type is its own.
  virtual void OnInfoRemoved(const InfoPair& pair) {
    if (IsOfType(pair, _t0Type)) OnInfoRemoved(static_cast<T0&>(*pair.Info));
  }
  // An info of T0 is registered and the system is initialized.
  virtual void OnInfoRegistered(T0& info) { (void)info; }
  // An info of T0 was removed while the system is initialized.
  virtual void OnInfoRemoved(T0& info) { (void)info; }
  // Ticks with the live list of T0 (ISystemWithUpdate / ISystemWithFixedUpdate).
  virtual void OnUpdate(float dt, InfoList<T0> info0_linked_list) {
    (void)dt, (void)info0_linked_list;
  }
  virtual void OnFixedUpdate(InfoList<T0> info0_linked_list) { (void)info0_linked_list; }
  // Closed: a system with types gets its ticks with lists.
  void OnUpdate(float) final {}
  void OnFixedUpdate() final {}

  // The registry's live list of `type` as infos of T; empty without registry or type.
  template <class T>
  InfoList<T> ListOf(const std::type_info* type) const {
    if (!type || !_infosContainer) return InfoList<T>();
    return InfoList<T>(&_infosContainer->GetInfosOfType(*type));
  }

 private:
  void HandleNewInfo(const InfoPair& pair) {
    if (Initialized().Value()) {
      OnNewInfoAdded(pair);
      return;
    }
    engine::Ref<InfoImplementation::BaseInfoCore<>> info(pair.Info);
    DeferUntilInitialized(*pair.Info, [this, type = pair.Type, info] {
      if (auto* i = info.Get()) OnNewInfoAdded(InfoPair{type, i});
    });
  }

  engine::Ref<Infos> _infosContainer;
  const std::type_info* _t0Type = nullptr;
};

// A system over the infos of T0 and T1.
template <class T0, class T1>
class BaseSystemCore<T0, T1> : public BaseSystemCore<T0> {
  using Base = BaseSystemCore<T0>;

 protected:
  BaseSystemCore() = default;
  using Base::OnFixedUpdate;
  using Base::OnInfoRegistered;
  using Base::OnInfoRemoved;
  using Base::OnUpdate;

  const std::type_info* T1Type() const { return _t1Type; }  // T1, set on creation
  InfoList<T1> Info1List() const { return this->template ListOf<T1>(_t1Type); }

  void OnCreate() override {
    static_assert(std::derived_from<T1, InfoImplementation::BaseInfoCore<>>,
                  "a system's types are info types");
    Base::OnCreate();
    _t1Type = &typeid(T1);
  }
  void OnActivate() override {
    Base::OnActivate();
    if (!this->InfosContainer()) return;
    this->AnnounceExisting(Info1List(), [this](T1& info) { this->OnInfoRegistered(info); });
  }
  void OnProviderUpdate(float dt) override {
    if (this->Initialized().Value()) OnUpdate(dt, this->Info0List(), Info1List());
  }
  void OnProviderFixedUpdate() override {
    if (this->Initialized().Value()) OnFixedUpdate(this->Info0List(), Info1List());
  }
  void OnNewInfoAdded(const InfoPair& pair) override {
    Base::OnNewInfoAdded(pair);
    if (this->IsOfType(pair, _t1Type) && pair.Info->Owner().ActiveInHierarchy())
      OnInfoRegistered(static_cast<T1&>(*pair.Info));
  }
  void OnInfoRemoved(const InfoPair& pair) override {
    Base::OnInfoRemoved(pair);
    if (this->IsOfType(pair, _t1Type)) OnInfoRemoved(static_cast<T1&>(*pair.Info));
  }
  virtual void OnInfoRegistered(T1& info) { (void)info; }
  virtual void OnInfoRemoved(T1& info) { (void)info; }
  virtual void OnUpdate(float dt, InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list) {
    (void)dt, (void)info0_linked_list, (void)info1_linked_list;
  }
  virtual void OnFixedUpdate(InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list) {
    (void)info0_linked_list, (void)info1_linked_list;
  }
  void OnUpdate(float, InfoList<T0>) final {}
  void OnFixedUpdate(InfoList<T0>) final {}

 private:
  const std::type_info* _t1Type = nullptr;
};

// A system over the infos of T0, T1 and T2.
template <class T0, class T1, class T2>
class BaseSystemCore<T0, T1, T2> : public BaseSystemCore<T0, T1> {
  using Base = BaseSystemCore<T0, T1>;

 protected:
  BaseSystemCore() = default;
  using Base::OnFixedUpdate;
  using Base::OnInfoRegistered;
  using Base::OnInfoRemoved;
  using Base::OnUpdate;

  const std::type_info* T2Type() const { return _t2Type; }  // T2, set on creation
  InfoList<T2> Info2List() const { return this->template ListOf<T2>(_t2Type); }

  void OnCreate() override {
    static_assert(std::derived_from<T2, InfoImplementation::BaseInfoCore<>>,
                  "a system's types are info types");
    Base::OnCreate();
    _t2Type = &typeid(T2);
  }
  void OnActivate() override {
    Base::OnActivate();
    if (!this->InfosContainer()) return;
    this->AnnounceExisting(Info2List(), [this](T2& info) { this->OnInfoRegistered(info); });
  }
  void OnProviderUpdate(float dt) override {
    if (this->Initialized().Value())
      OnUpdate(dt, this->Info0List(), this->Info1List(), Info2List());
  }
  void OnProviderFixedUpdate() override {
    if (this->Initialized().Value())
      OnFixedUpdate(this->Info0List(), this->Info1List(), Info2List());
  }
  void OnNewInfoAdded(const InfoPair& pair) override {
    Base::OnNewInfoAdded(pair);
    if (this->IsOfType(pair, _t2Type) && pair.Info->Owner().ActiveInHierarchy())
      OnInfoRegistered(static_cast<T2&>(*pair.Info));
  }
  void OnInfoRemoved(const InfoPair& pair) override {
    Base::OnInfoRemoved(pair);
    if (this->IsOfType(pair, _t2Type)) OnInfoRemoved(static_cast<T2&>(*pair.Info));
  }
  virtual void OnInfoRegistered(T2& info) { (void)info; }
  virtual void OnInfoRemoved(T2& info) { (void)info; }
  virtual void OnUpdate(float dt, InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list,
                        InfoList<T2> info2_linked_list) {
    (void)dt, (void)info0_linked_list, (void)info1_linked_list, (void)info2_linked_list;
  }
  virtual void OnFixedUpdate(InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list,
                             InfoList<T2> info2_linked_list) {
    (void)info0_linked_list, (void)info1_linked_list, (void)info2_linked_list;
  }
  void OnUpdate(float, InfoList<T0>, InfoList<T1>) final {}
  void OnFixedUpdate(InfoList<T0>, InfoList<T1>) final {}

 private:
  const std::type_info* _t2Type = nullptr;
};

// A system over the infos of T0 to T3.
template <class T0, class T1, class T2, class T3>
class BaseSystemCore<T0, T1, T2, T3> : public BaseSystemCore<T0, T1, T2> {
  using Base = BaseSystemCore<T0, T1, T2>;

 protected:
  BaseSystemCore() = default;
  using Base::OnFixedUpdate;
  using Base::OnInfoRegistered;
  using Base::OnInfoRemoved;
  using Base::OnUpdate;

  const std::type_info* T3Type() const { return _t3Type; }  // T3, set on creation
  InfoList<T3> Info3List() const { return this->template ListOf<T3>(_t3Type); }

  void OnCreate() override {
    static_assert(std::derived_from<T3, InfoImplementation::BaseInfoCore<>>,
                  "a system's types are info types");
    Base::OnCreate();
    _t3Type = &typeid(T3);
  }
  void OnActivate() override {
    Base::OnActivate();
    if (!this->InfosContainer()) return;
    this->AnnounceExisting(Info3List(), [this](T3& info) { this->OnInfoRegistered(info); });
  }
  void OnProviderUpdate(float dt) override {
    if (this->Initialized().Value())
      OnUpdate(dt, this->Info0List(), this->Info1List(), this->Info2List(), Info3List());
  }
  void OnProviderFixedUpdate() override {
    if (this->Initialized().Value())
      OnFixedUpdate(this->Info0List(), this->Info1List(), this->Info2List(), Info3List());
  }
  void OnNewInfoAdded(const InfoPair& pair) override {
    Base::OnNewInfoAdded(pair);
    if (this->IsOfType(pair, _t3Type) && pair.Info->Owner().ActiveInHierarchy())
      OnInfoRegistered(static_cast<T3&>(*pair.Info));
  }
  void OnInfoRemoved(const InfoPair& pair) override {
    Base::OnInfoRemoved(pair);
    if (this->IsOfType(pair, _t3Type)) OnInfoRemoved(static_cast<T3&>(*pair.Info));
  }
  virtual void OnInfoRegistered(T3& info) { (void)info; }
  virtual void OnInfoRemoved(T3& info) { (void)info; }
  virtual void OnUpdate(float dt, InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list,
                        InfoList<T2> info2_linked_list, InfoList<T3> info3_linked_list) {
    (void)dt, (void)info0_linked_list, (void)info1_linked_list, (void)info2_linked_list,
        (void)info3_linked_list;
  }
  virtual void OnFixedUpdate(InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list,
                             InfoList<T2> info2_linked_list, InfoList<T3> info3_linked_list) {
    (void)info0_linked_list, (void)info1_linked_list, (void)info2_linked_list,
        (void)info3_linked_list;
  }
  void OnUpdate(float, InfoList<T0>, InfoList<T1>, InfoList<T2>) final {}
  void OnFixedUpdate(InfoList<T0>, InfoList<T1>, InfoList<T2>) final {}

 private:
  const std::type_info* _t3Type = nullptr;
};

// A system over the infos of T0 to T4.
template <class T0, class T1, class T2, class T3, class T4>
class BaseSystemCore<T0, T1, T2, T3, T4> : public BaseSystemCore<T0, T1, T2, T3> {
  using Base = BaseSystemCore<T0, T1, T2, T3>;

 protected:
  BaseSystemCore() = default;
  using Base::OnFixedUpdate;
  using Base::OnInfoRegistered;
  using Base::OnInfoRemoved;
  using Base::OnUpdate;

  const std::type_info* T4Type() const { return _t4Type; }  // T4, set on creation
  InfoList<T4> Info4List() const { return this->template ListOf<T4>(_t4Type); }

  void OnCreate() override {
    static_assert(std::derived_from<T4, InfoImplementation::BaseInfoCore<>>,
                  "a system's types are info types");
    Base::OnCreate();
    _t4Type = &typeid(T4);
  }
  void OnActivate() override {
    Base::OnActivate();
    if (!this->InfosContainer()) return;
    this->AnnounceExisting(Info4List(), [this](T4& info) { this->OnInfoRegistered(info); });
  }
  void OnProviderUpdate(float dt) override {
    if (this->Initialized().Value())
      OnUpdate(dt, this->Info0List(), this->Info1List(), this->Info2List(), this->Info3List(),
               Info4List());
  }
  void OnProviderFixedUpdate() override {
    if (this->Initialized().Value())
      OnFixedUpdate(this->Info0List(), this->Info1List(), this->Info2List(), this->Info3List(),
                    Info4List());
  }
  void OnNewInfoAdded(const InfoPair& pair) override {
    Base::OnNewInfoAdded(pair);
    if (this->IsOfType(pair, _t4Type) && pair.Info->Owner().ActiveInHierarchy())
      OnInfoRegistered(static_cast<T4&>(*pair.Info));
  }
  void OnInfoRemoved(const InfoPair& pair) override {
    Base::OnInfoRemoved(pair);
    if (this->IsOfType(pair, _t4Type)) OnInfoRemoved(static_cast<T4&>(*pair.Info));
  }
  virtual void OnInfoRegistered(T4& info) { (void)info; }
  virtual void OnInfoRemoved(T4& info) { (void)info; }
  virtual void OnUpdate(float dt, InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list,
                        InfoList<T2> info2_linked_list, InfoList<T3> info3_linked_list,
                        InfoList<T4> info4_linked_list) {
    (void)dt, (void)info0_linked_list, (void)info1_linked_list, (void)info2_linked_list,
        (void)info3_linked_list, (void)info4_linked_list;
  }
  virtual void OnFixedUpdate(InfoList<T0> info0_linked_list, InfoList<T1> info1_linked_list,
                             InfoList<T2> info2_linked_list, InfoList<T3> info3_linked_list,
                             InfoList<T4> info4_linked_list) {
    (void)info0_linked_list, (void)info1_linked_list, (void)info2_linked_list,
        (void)info3_linked_list, (void)info4_linked_list;
  }
  void OnUpdate(float, InfoList<T0>, InfoList<T1>, InfoList<T2>, InfoList<T3>) final {}
  void OnFixedUpdate(InfoList<T0>, InfoList<T1>, InfoList<T2>, InfoList<T3>) final {}

 private:
  const std::type_info* _t4Type = nullptr;
};

}  // namespace Quenby::Common::InfoSystems::SystemImplementation

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
