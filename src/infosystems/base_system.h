// infosystems/base_system.h: the bases concrete systems derive from. BaseSystem<> binds no
// info type; BaseSystem<T0> to BaseSystem<T0, ..., T4> hold the logic for all live infos of
// up to five types. A system extends only OnSystemCreate, OnSystemEnable, OnSystemDisable,
// the typed OnInfoRegistered / OnInfoRemoved, the full-arity OnUpdate / OnFixedUpdate and
// OnLateUpdate; everything else is closed here, so a system that declares a host callback
// (or a tick with fewer lists than its types) does not compile. Used by the game's systems.
#pragma once

#include "infosystems/base_system_core.h"
#include "infosystems/system_markers.h"

namespace Quenby::Common::InfoSystems {

template <class... T>
class BaseSystem;

// A system bound to no info type.
template <>
class BaseSystem<> : public SystemImplementation::BaseSystemCore<> {
  using Core = SystemImplementation::BaseSystemCore<>;

 protected:
  BaseSystem() = default;

  void OnCreate() final { Core::OnCreate(); }
  void OnActivate() final { Core::OnActivate(); }
  void OnFirstFrame() final {}
  void OnDestroy() final { Core::OnDestroy(); }
  void OnFrame() final {}
  void OnPhysicsStep() final {}
  void OnAfterFrame() final {}
  void OnProviderUpdate(float dt) final { Core::OnProviderUpdate(dt); }
  void OnProviderFixedUpdate() final { Core::OnProviderFixedUpdate(); }
  void OnProviderLateUpdate() final { Core::OnProviderLateUpdate(); }
};

// A system over the infos of T0 (and T1 ... T4).
template <class T0, class... Ts>
class BaseSystem<T0, Ts...> : public SystemImplementation::BaseSystemCore<T0, Ts...> {
  static_assert(sizeof...(Ts) < 5, "a system binds at most five info types");
  using Core = SystemImplementation::BaseSystemCore<T0, Ts...>;

 protected:
  BaseSystem() = default;
  using Core::OnInfoRemoved;

  void OnCreate() final { Core::OnCreate(); }
  void OnActivate() final { Core::OnActivate(); }
  void OnFirstFrame() final {}
  void OnDestroy() final { Core::OnDestroy(); }
  void OnFrame() final {}
  void OnPhysicsStep() final {}
  void OnAfterFrame() final {}
  void OnProviderUpdate(float dt) final { Core::OnProviderUpdate(dt); }
  void OnProviderFixedUpdate() final { Core::OnProviderFixedUpdate(); }
  void OnProviderLateUpdate() final { Core::OnProviderLateUpdate(); }
  void OnNewInfoAdded(const SystemImplementation::InfoPair& pair) final {
    Core::OnNewInfoAdded(pair);
  }
  void OnInfoRemoved(const SystemImplementation::InfoPair& pair) final {
    Core::OnInfoRemoved(pair);
  }
  // Declared again beside the closed overload above, so that a system overriding it is not
  // taken to hide the closed one.
  void OnInfoRemoved(T0& info) override { Core::OnInfoRemoved(info); }
};

}  // namespace Quenby::Common::InfoSystems
