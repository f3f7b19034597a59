/*
 * Stores the registered level info and passes the configured explosion size on to PooledTemplates,
 * which applies it to hit effects already in SpawnPool and to those made later. OnSystemEnable
 * resolves the configuration and finds the pool used for this.
 */
#include "game/systems/s_level_state.h"

#include "async/cancellation.h"
#include "async/first_value.h"
#include "frame/app.h"
#include "game/systems/pooled_templates.h"

namespace Tidewell::Playkit::Systems {

async::Task<> SLevelState::OnSystemEnable() {
  auto token = async::CancelWith(LifetimeDisposables);
  _config = co_await async::First(App::Common().ResolveAsync<Managers::CConfig>(), token);
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(), token);
  _spawnPool = pool::ObjectPool::Find("SpawnPool");
}

void SLevelState::OnInfoRegistered(Infos::LevelInfo& info) {
  _info = &info;
  const auto& core = _config->Core();
  // Without a hit effect configured there is no template to size.
  if (core.hitFx)
    PooledTemplates::SetParticleStartSize(core.hitFx, core.explosionFxSize, _spawnPool.Get());
}

}  // namespace Tidewell::Playkit::Systems
