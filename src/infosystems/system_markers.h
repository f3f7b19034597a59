// infosystems/system_markers.h: the marker interfaces by which a system asks for ticks.
// A system class that also derives from a marker is subscribed to that tick with the update
// provider when it is created (base_system_core.h); the markers have no operations.
#pragma once

namespace Quenby::Common::InfoSystems {

// Per-frame ticks: the system's full-arity OnUpdate(dt, lists...).
class ISystemWithUpdate {
 protected:
  ~ISystemWithUpdate() = default;
};

// Per-physics-step ticks: the system's full-arity OnFixedUpdate(lists...).
class ISystemWithFixedUpdate {
 protected:
  ~ISystemWithFixedUpdate() = default;
};

// After-frame ticks: the system's OnLateUpdate().
class ISystemWithLateUpdate {
 protected:
  ~ISystemWithLateUpdate() = default;
};

}  // namespace Quenby::Common::InfoSystems
