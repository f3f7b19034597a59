// game/infos/room_info.h: the info on each room of a level. Rooms are played in the order of
// their Order number (0 is the starting room, which must come first in the level's tree);
// the player stands at the first of the PlayerPositions. When the room becomes active in the
// scene it collects its counted paintables and registers one frame later. The rooms system
// finishes it (FullPainted) and hands the player the next; player movement executes
// ActivateRoom on arrival.
#pragma once

#include <memory>
#include <vector>

#include "assets/fields.h"
#include "async/task.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "game/infos/paintable_info.h"
#include "infosystems/base_info.h"
#include "rx/reactive_collection.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Infos {

class RoomInfo : public Quenby::Common::InfoSystems::BaseInfo<RoomInfo> {
 public:
  using PaintableList = rx::ReactiveCollection<engine::Ref<Infos::PaintableInfo>>;

  int Order() const { return _order; }  // play order; 0 is the starting room
  // Where the player is spawned (starting room) or walks to; only the first one is used.
  const std::vector<engine::Ref<engine::Transform>>& PlayerPositions() const {
    return _playerPositions;
  }

  rx::ReactiveProperty<bool> FullPainted{false};          // every counted paintable is complete
  rx::ReactiveProperty<float> CompletedPercentage{0.0f};  // kept for templates; nothing writes it
  rx::ReactiveCommand<> ActivateRoom;                     // the player has arrived
  // The counted paintables, filled when the room becomes active in the scene.
  const PaintableList& Paintables() const { return *_paintables; }

  static void Describe(assets::Fields<RoomInfo>& f) {
    f.Add("_order", &RoomInfo::_order).Add("_playerPositions", &RoomInfo::_playerPositions);
  }

 protected:
  async::Task<> OnInfoEnable() override;

 private:
  int _order = 0;
  std::vector<engine::Ref<engine::Transform>> _playerPositions;
  std::shared_ptr<PaintableList> _paintables = std::make_shared<PaintableList>();
};

}  // namespace Tidewell::Playkit::Infos
