// game/infos/player_info.h: the info on the player template. It names the muzzle paint balls
// start from and the gun the selected skin tints, finds the navigation agent on its own
// object, and carries the player's state: the room it is in or heading for, whether it is
// walking, and the arrival signal. The rooms system spawns the player and sets ActiveRoom;
// movement walks it and signals arrival; shooting fires from BulletSpawnPoint.
#pragma once

#include "assets/fields.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/infos/paintable_info.h"
#include "game/infos/room_info.h"
#include "infosystems/base_info.h"
#include "nav/agent.h"
#include "render/renderer.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Infos {

class PlayerInfo : public Quenby::Common::InfoSystems::BaseInfo<PlayerInfo> {
 public:
  engine::Transform* BulletSpawnPoint() const { return _bulletSpawnPoint.Get(); }  // the muzzle
  nav::Agent* Agent() const { return _agent.Get(); }  // on the player's own object
  // The gun's renderer, tinted by the selected skin; may be unset.
  render::Renderer* GunRenderer() const { return _gunRenderer.Get(); }

  rx::ReactiveProperty<bool> IsWalking{false};
  rx::ReactiveProperty<engine::Ref<RoomInfo>> ActiveRoom;  // the room it is in or heading for
  rx::ReactiveProperty<engine::Ref<PaintableInfo>> CurrentTarget;  // reset while a room is full
  rx::ReactiveCommand<engine::Ref<RoomInfo>> OnReachedActiveRoom;

  static void Describe(assets::Fields<PlayerInfo>& f) {
    f.Add("_bulletSpawnPoint", &PlayerInfo::_bulletSpawnPoint)
        .Add("_gunRenderer", &PlayerInfo::_gunRenderer);
  }

 protected:
  void OnInfoCreate() override { _agent = Owner().GetComponent<nav::Agent>(); }

 private:
  engine::Ref<engine::Transform> _bulletSpawnPoint;
  engine::Ref<render::Renderer> _gunRenderer;
  engine::Ref<nav::Agent> _agent;
};

}  // namespace Tidewell::Playkit::Infos
