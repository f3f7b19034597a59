/*
 * Both components poll their particle system every frame and remove the object once the system is
 * no longer alive; without a particle system the object stays.
 */
#include "gui/particle_cleanup.h"

#include "engine/engine.h"

namespace Quenby::Common::Modules::UI {

void DestroyAfterPlay::OnFirstFrame() {
  if (!ps) ps = GetComponent<render::ParticleSystem>();
}

void DestroyAfterPlay::OnFrame() {
  if (ps && !ps->IsAlive()) Owner().GetEngine().Destroy(Owner());
}

}  // namespace Quenby::Common::Modules::UI

void DespawnAfterPlay::OnCreate() {
  _spawnPool = pool::ObjectPool::Find("SpawnPool");
  if (!ps) ps = GetComponent<render::ParticleSystem>();
}

void DespawnAfterPlay::OnFrame() {
  if (!ps || ps->IsAlive()) return;
  // An object the pool did not spawn is destroyed instead.
  if (pool::ObjectPool* spawn_pool = _spawnPool.Get();
      spawn_pool && spawn_pool->IsSpawned(Owner())) {
    spawn_pool->Despawn(Owner());
  } else {
    Owner().GetEngine().Destroy(Owner());
  }
}
