#include "game/infos/room_info.h"

#include "async/cancellation.h"
#include "async/waits.h"
#include "engine/scene_object.h"

namespace Tidewell::Playkit::Infos {

async::Task<> RoomInfo::OnInfoEnable() {
  std::vector<engine::Ref<Infos::PaintableInfo>> collected;
  for (auto* paintable : Owner().GetComponentsInChildren<Infos::PaintableInfo>())
    collected.emplace_back(paintable);
  // Paintables decide whether they count when they are created, which may be after this.
  co_await async::NextFrame(async::CancelWith(LifetimeDisposables));
  auto paintables = std::make_shared<PaintableList>();
  for (const auto& paintable : collected)
    if (paintable && paintable->ConsiderForComplete()) paintables->Add(paintable);
  _paintables = std::move(paintables);
}

}  // namespace Tidewell::Playkit::Infos
