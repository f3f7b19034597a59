// infosystems/base_info.h: the base every concrete info derives from.
// An info holds data on a scene object of the level (a room, a paintable, the player) and
// extends only OnInfoCreate and OnInfoEnable. The host callbacks are closed here: an info
// that declares its own (per-frame logic, or lifecycle code that would skip registration)
// does not compile. Used by the game's infos; systems are told of them (base_system.h).
#pragma once

#include "infosystems/base_info_core.h"

namespace Quenby::Common::InfoSystems {

template <class... T>
class BaseInfo;

// An info outside the registry: it adds nothing to BaseInfoCore<>.
template <>
class BaseInfo<> : public InfoImplementation::BaseInfoCore<> {
 protected:
  BaseInfo() = default;
};

// A registered info; T is the concrete info class itself: class RoomInfo : public
// BaseInfo<RoomInfo>.
template <class T>
class BaseInfo<T> : public InfoImplementation::BaseInfoCore<T> {
  using Core = InfoImplementation::BaseInfoCore<T>;

 protected:
  BaseInfo() = default;

  void OnCreate() final { Core::OnCreate(); }
  void OnFirstFrame() final { Core::OnFirstFrame(); }
  void OnActivate() final { Core::OnActivate(); }
  void OnDeactivate() final { Core::OnDeactivate(); }
  void OnDestroy() final { Core::OnDestroy(); }
  void OnFrame() final {}
  void OnPhysicsStep() final {}
  void OnAfterFrame() final {}
};

}  // namespace Quenby::Common::InfoSystems
