// game/systems/s_level_state.h: the level-state system, under the gameplay-systems root. It
// keeps the registered level info and gives every hit effect the configured particle start
// size (CoreConfig::explosionFxSize).
#pragma once

#include <memory>

#include "async/task.h"
#include "engine/ref.h"
#include "game/infos/level_info.h"
#include "game/managers/c_config.h"
#include "game/managers/c_game.h"
#include "infosystems/base_system.h"
#include "pool/object_pool.h"

namespace Tidewell::Playkit::Systems {

class SLevelState : public Quenby::Common::InfoSystems::BaseSystem<Infos::LevelInfo> {
 protected:
  async::Task<> OnSystemEnable() override;
  void OnInfoRegistered(Infos::LevelInfo& info) override;

 private:
  std::shared_ptr<Managers::CConfig> _config;
  std::shared_ptr<Managers::CGame> _game;
  engine::Ref<Infos::LevelInfo> _info;
  engine::Ref<pool::ObjectPool> _spawnPool;
};

}  // namespace Tidewell::Playkit::Systems
