// game/systems/s_player_movement.h: the player-movement system, under the gameplay-systems
// root. The player never steers: it stands at a room's player position while the room is
// painted; when the room is finished it pauses (CoreConfig::pauseBetweenRooms) and walks, as a
// navigation agent, to the next room's player position, signalling its arrival
// (PlayerInfo::OnReachedActiveRoom, then RoomInfo::ActivateRoom). From the arrival in a room
// until the arrival in the next, the main camera turns each frame toward the point under the
// finger, kept within CoreConfig::clampRotY of the direction of the room's paintables and
// within clampRotX of pitch, and eases toward the paintables once the room is finished.
#pragma once

#include <memory>

#include "async/task.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/infos/player_info.h"
#include "game/infos/room_info.h"
#include "game/managers/c_config.h"
#include "game/managers/c_game.h"
#include "infosystems/base_system.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Systems {

class SPlayerMovement : public Quenby::Common::InfoSystems::BaseSystem<Infos::PlayerInfo> {
 public:
  // The pitch limit in quaternion form: x, y, z divided by w, the pitch angle 2·atan(x)
  // clamped to ±clampRotX degrees. The result is not normalised.
  static math::Quaternion ClampRotationX(math::Quaternion q, float clampRotX);
  // `currentRot` turned back, when needed, to within clampRotY degrees of the horizontal
  // direction of `lookDirection`.
  static math::Quaternion ClampRotationYByLookDirection(math::Quaternion currentRot,
                                                        math::Vector3 lookDirection,
                                                        float clampRotY);
  // The mean world position of the paintable meshes of the room's counted paintables.
  static math::Vector3 LookTargetOf(const Infos::RoomInfo& room);

 protected:
  async::Task<> OnSystemEnable() override;
  void OnInfoRegistered(Infos::PlayerInfo& info) override;
  void OnSystemDisable() override { _inRoomDisposables.Clear(); }

 private:
  async::Task<> ArriveInFirstRoom(engine::Ref<Infos::PlayerInfo> info,
                                  engine::Ref<Infos::RoomInfo> room,
                                  async::CancellationToken token);
  async::Task<> WalkToRoom(engine::Ref<Infos::PlayerInfo> info, engine::Ref<Infos::RoomInfo> room,
                           async::CancellationToken token);
  void SetTargetLookPos(const Infos::RoomInfo& room);
  void OnEveryUpdate(Infos::PlayerInfo& info, const Infos::RoomInfo& room);

  std::shared_ptr<Managers::CConfig> _config;
  std::shared_ptr<Managers::CGame> _game;
  rx::DisposableBag _inRoomDisposables;
  engine::Ref<engine::Transform> _pTransform;
  engine::Ref<engine::Transform> _camTransform;
  math::Vector3 _targetLookPos{0, 0, 0};
};

}  // namespace Tidewell::Playkit::Systems
