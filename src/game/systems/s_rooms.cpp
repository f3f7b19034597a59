/*
 * Turns painting events into level progress through a chain of subscriptions made as each room
 * registers. A paintable's Completed leads to CheckRoomCompleted, which sets the room's
 * FullPainted; that runs OnRoomFullPainted, which moves the player's ActiveRoom, and the new value
 * switches CanPaint in the rooms. OnSystemEnable has to have resolved the configuration and the
 * game first, because the other methods use both without checking them.
 */
#include "game/systems/s_rooms.h"

#include <cmath>

#include "async/cancellation.h"
#include "async/first_value.h"
#include "engine/scene_object.h"
#include "frame/app.h"
#include "frame/tidewell_log.h"
#include "game/infos/level_info.h"
#include "game/systems/pooled_templates.h"
#include "game/systems/shared_subscriptions.h"

namespace Tidewell::Playkit::Systems {

using Infos::PaintableInfo;
using Infos::PlayerInfo;
using Infos::RoomInfo;

async::Task<> SRooms::OnSystemEnable() {
  auto token = async::CancelWith(LifetimeDisposables);
  _config = co_await async::First(App::Common().ResolveAsync<Managers::CConfig>(), token);
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(), token);
  _spawnPool = pool::ObjectPool::Find("SpawnPool");
  LifetimeDisposables.Add(_game->Player.Subscribe([this](const engine::Ref<PlayerInfo>& player) {
    // An empty value is ignored, so _player keeps the last player published.
    if (player) _player = player;
  }));
}

void SRooms::OnInfoRegistered(RoomInfo& room) {
  // Spawning comes before the wiring because the player subscriptions further down need _player,
  // which SpawnPlayer fills by way of _game->Player.
  if (room.Order() == 0) SpawnPlayer(room);

  // The callbacks hold a Ref and test it, since an event may arrive after the room is gone.
  engine::Ref<RoomInfo> self(&room);
  AddToBoth(room.FullPainted.Subscribe([this, self](bool full) {
    if (full && self) OnRoomFullPainted(*self);
  }),
            room.LifetimeDisposables, LifetimeDisposables);

  for (const auto& paintable : room.Paintables()) {
    if (!paintable) continue;
    AddToBoth(paintable->PaintedPercentage.Subscribe([this, self](float) {
      if (self) UpdateLevelPercentage(*self);
    }),
              paintable->LifetimeDisposables, LifetimeDisposables);
    AddToBoth(paintable->Completed.Subscribe([this, self](bool completed) {
      if (completed && self) CheckRoomCompleted(*self);
    }),
              paintable->LifetimeDisposables, LifetimeDisposables);
  }

  PlayerInfo* player = _player.Get();
  if (!player) {
    // A level whose starting room is not first; the level rules refuse those before play.
    Utils::TidewellLog::LogErrorFormat("[SRooms] room {0} registered before any player",
                                       room.Owner().Name());
    return;
  }
  // Each room listens for itself: a room that loses its active place locks its own paintables, and
  // the newly active one unlocks its own. An empty active room changes nothing.
  AddToBoth(player->ActiveRoom.Subscribe([self](const engine::Ref<RoomInfo>& active) {
    if (!active || !self) return;
    const bool isActive = active.Get() == self.Get();
    for (const auto& paintable : self->Paintables())
      if (paintable) paintable->CanPaint.SetValue(isActive);
  }),
            player->LifetimeDisposables, LifetimeDisposables);
  AddToBoth(player->OnReachedActiveRoom.Subscribe([this](const engine::Ref<RoomInfo>&) {
    if (auto* level = _game->CurrentLevel.Value().Get()) level->CompletedPercentage.SetValue(0);
  }),
            player->LifetimeDisposables, LifetimeDisposables);
}

void SRooms::SpawnPlayer(RoomInfo& room) {
  const auto& core = _config->Core();
  const auto& positions = room.PlayerPositions();
  // Only the first player position is used; without it, the template or the pool, no player is
  // spawned.
  if (!core.playerTemplate || positions.empty() || !positions.front() || !_spawnPool) return;
  engine::SceneObject* spawned =
      _spawnPool->Spawn(PooledTemplates::Of(core.playerTemplate), positions.front()->Position(),
                        math::Quaternion::Identity(), &room.Owner());
  PlayerInfo* player = spawned ? spawned->GetComponent<PlayerInfo>() : nullptr;
  if (!player) {
    Utils::TidewellLog::LogError("[SRooms] the player template has no PlayerInfo");
    return;
  }
  // Publishing the player runs the subscription from OnSystemEnable, so _player is set by the time
  // OnInfoRegistered reads it.
  _game->Player.SetValue(player);
  player->ActiveRoom.SetValue(&room);
}

void SRooms::OnRoomFullPainted(RoomInfo& room) {
  for (const auto& paintable : room.Paintables())
    if (paintable) paintable->ReplaceColor.Execute();
  RoomInfo* next = nullptr;
  // Picks the lowest Order among unfinished rooms: with 0 finished and 2 and 1 open, 1 wins. The
  // room just completed already has FullPainted set, so it is skipped. When none is left, the
  // active room stays as it is.
  for (RoomInfo& candidate : Info0List()) {
    if (candidate.FullPainted.Value()) continue;
    if (!next || candidate.Order() < next->Order()) next = &candidate;
  }
  if (next && _player) _player->ActiveRoom.SetValue(next);
}

void SRooms::UpdateLevelPercentage(const RoomInfo& room) {
  const auto& paintables = room.Paintables();
  // An empty list would divide by zero below.
  if (paintables.Count() == 0) return;
  // floor(sum / (n * 100) * 100) of whole percentages, in integers: 29 / 100 * 100 is
  // 28.999... in floating point.
  long sum = 0;
  // Each share is rounded before summing: 100, 45 and 29.6 give 100 + 45 + 30 = 175, and 175 / 3
  // is stored as 58.
  for (const auto& paintable : paintables)
    if (paintable) sum += std::lround(paintable->PaintedPercentage.Value());
  const long percentage = sum / static_cast<long>(paintables.Count());
  if (auto* level = _game->CurrentLevel.Value().Get())
    level->CompletedPercentage.SetValue(static_cast<float>(percentage));
}

void SRooms::CheckRoomCompleted(RoomInfo& room) {
  for (const auto& paintable : room.Paintables())
    if (!paintable || !paintable->Completed.Value()) return;
  // Reached only when no paintable returned early; the change triggers OnRoomFullPainted through
  // the room's own subscription.
  room.FullPainted.SetValue(true);
}

}  // namespace Tidewell::Playkit::Systems
