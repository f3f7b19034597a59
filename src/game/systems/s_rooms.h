// game/systems/s_rooms.h: the rooms system, under the gameplay-systems root. It spawns the
// player into the starting room, finishes a room when all its counted paintables are
// complete (filling them with the scheme colour and handing the player the next unfinished
// room, by Order), decides which paintables may be painted (those of the player's active
// room) and keeps the level's progress percentage: the progress of the room being played,
// back to 0 on each arrival.
#pragma once

#include <memory>

#include "async/task.h"
#include "engine/ref.h"
#include "game/infos/player_info.h"
#include "game/infos/room_info.h"
#include "game/managers/c_config.h"
#include "game/managers/c_game.h"
#include "infosystems/base_system.h"
#include "pool/object_pool.h"

namespace Tidewell::Playkit::Systems {

class SRooms : public Quenby::Common::InfoSystems::BaseSystem<Infos::RoomInfo> {
 protected:
  async::Task<> OnSystemEnable() override;
  void OnInfoRegistered(Infos::RoomInfo& info) override;

 private:
  void SpawnPlayer(Infos::RoomInfo& room);
  void OnRoomFullPainted(Infos::RoomInfo& room);
  void UpdateLevelPercentage(const Infos::RoomInfo& room);
  void CheckRoomCompleted(Infos::RoomInfo& room);

  std::shared_ptr<Managers::CConfig> _config;
  std::shared_ptr<Managers::CGame> _game;
  engine::Ref<pool::ObjectPool> _spawnPool;
  engine::Ref<Infos::PlayerInfo> _player;
};

}  // namespace Tidewell::Playkit::Systems
