// Checked for syntax only, by the closed-callback tests: every PROBE_* case declares in a
// concrete info or system something its base closes, and must not compile. Without a case
// the source declares only what infos and systems may extend, and must compile.
#include "engine/scene_object.h"
#include "infosystems/base_info.h"
#include "infosystems/base_system.h"

namespace probe {

using Quenby::Common::InfoSystems::BaseInfo;
using Quenby::Common::InfoSystems::BaseSystem;
using Quenby::Common::InfoSystems::ISystemWithFixedUpdate;
using Quenby::Common::InfoSystems::ISystemWithLateUpdate;
using Quenby::Common::InfoSystems::ISystemWithUpdate;
using Quenby::Common::InfoSystems::SystemImplementation::InfoList;

class DoorInfo : public BaseInfo<DoorInfo> {
 protected:
  void OnInfoCreate() override {}
  async::Task<> OnInfoEnable() override { co_return; }
#if defined(PROBE_INFO_FRAME)
  void OnFrame() override {}
#elif defined(PROBE_INFO_FRAME_WITHOUT_OVERRIDE)
  void OnFrame() {}
#elif defined(PROBE_INFO_ACTIVATE)
  void OnActivate() override {}
#elif defined(PROBE_INFO_PHYSICS_STEP)
  void OnPhysicsStep() override {}
#endif
};

class DoorSystem : public BaseSystem<DoorInfo>,
                   public ISystemWithUpdate,
                   public ISystemWithFixedUpdate,
                   public ISystemWithLateUpdate {
 protected:
  void OnSystemCreate() override {}
  async::Task<> OnSystemEnable() override { co_return; }
  void OnSystemDisable() override {}
  void OnInfoRegistered(DoorInfo&) override {}
  void OnInfoRemoved(DoorInfo&) override {}
  void OnUpdate(float, InfoList<DoorInfo>) override {}
  void OnFixedUpdate(InfoList<DoorInfo>) override {}
  void OnLateUpdate() override {}
#if defined(PROBE_SYSTEM_CREATE)
  void OnCreate() override {}
#elif defined(PROBE_SYSTEM_DEACTIVATE)
  void OnDeactivate() override {}
#elif defined(PROBE_SYSTEM_DESTROY)
  void OnDestroy() override {}
#elif defined(PROBE_SYSTEM_UPDATE_WITHOUT_LISTS)
  void OnUpdate(float) override {}
#elif defined(PROBE_SYSTEM_PROVIDER_TICK)
  void OnProviderUpdate(float) override {}
#endif
};

void Use(engine::SceneObject& object) {
  object.AddComponent<DoorInfo>();
  object.AddComponent<DoorSystem>();
}

}  // namespace probe
