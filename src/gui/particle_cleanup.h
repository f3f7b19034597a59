// gui/particle_cleanup.h: removing a particle effect's object once the effect has played
// out: DestroyAfterPlay destroys it, DespawnAfterPlay gives it back to the pool "SpawnPool".
// Effects that screens or gameplay spawn carry one of them.
#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "pool/object_pool.h"
#include "render/particle_system.h"

namespace Quenby::Common::Modules::UI {

class DestroyAfterPlay : public engine::Behaviour {
 public:
  engine::Ref<render::ParticleSystem> ps;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace Quenby::Common::Modules::UI

class DespawnAfterPlay : public engine::Behaviour {
 public:
  engine::Ref<render::ParticleSystem> ps;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Ref<pool::ObjectPool> _spawnPool;
};
