/*
 * Moves the player from room to room and turns the camera. A change of ActiveRoom starts a
 * coroutine, ArriveInFirstRoom for the first live room and WalkToRoom for later ones, which
 * executes OnReachedActiveRoom and then ActivateRoom on arrival. A per-frame check turns the
 * agent's remaining distance into IsWalking, which WalkToRoom waits on. Arrival also starts a
 * camera loop running OnEveryUpdate, which reads the _targetLookPos set by the coroutines.
 */
#include "game/systems/s_player_movement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "async/cancellation.h"
#include "async/first_value.h"
#include "async/waits.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frame/app.h"
#include "game/systems/shared_subscriptions.h"
#include "nav/agent.h"
#include "render/camera.h"
#include "rx/time_streams.h"
#include "ui/pointer_input.h"

namespace Tidewell::Playkit::Systems {

using Infos::PlayerInfo;
using Infos::RoomInfo;

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Distance within the stopping distance that still counts as arrived, metres.
constexpr float kArrivalTolerance = 1e-3f;
// How far along the ray through the finger the camera aims.
constexpr float kAimDistance = 10.0f;
}  // namespace

// Works on the ratio x / w, the tangent of half the pitch. With a limit of 45, a pure 60 degree
// pitch has x / w = 0.577 and comes back as 0.414, the tangent of 22.5 degrees. As w is left at 1,
// callers must normalise before using the result as a rotation.
math::Quaternion SPlayerMovement::ClampRotationX(math::Quaternion q, float clampRotX) {
  if (std::abs(q.w) < 1e-6f) return q;  // a half turn: no pitch to read
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  float angle = 2.0f * kRadToDeg * std::atan(q.x);
  angle = std::clamp(angle, -clampRotX, clampRotX);
  q.x = std::tan(0.5f * kDegToRad * angle);
  return q;
}

// The angle limited is the whole one from the level look direction, so pitch counts toward it too.
// With a limit of 40, a rotation 25 degrees away comes back as it is and one 70 degrees away is
// cut to 40.
math::Quaternion SPlayerMovement::ClampRotationYByLookDirection(math::Quaternion currentRot,
                                                                math::Vector3 lookDirection,
                                                                float clampRotY) {
  lookDirection.y = 0;
  // A target straight above or below leaves no horizontal direction to measure from.
  if (lookDirection.SqrMagnitude() < 1e-12f) return currentRot;
  const math::Quaternion from =
      math::Quaternion::LookRotation(lookDirection.Normalized(), math::Vector3::kUp);
  return math::Quaternion::RotateTowards(from, currentRot, clampRotY);
}

math::Vector3 SPlayerMovement::LookTargetOf(const RoomInfo& room) {
  math::Vector3 sum{0, 0, 0};
  int count = 0;
  for (const auto& paintable : room.Paintables()) {
    if (!paintable || !paintable->Paintable()) continue;
    sum = sum + paintable->Paintable()->GetTransform().Position();
    ++count;
  }
  // With no mesh to average, the room's own position is used and a division by zero is avoided.
  return count ? sum / static_cast<float>(count) : room.GetTransform().Position();
}

async::Task<> SPlayerMovement::OnSystemEnable() {
  auto token = async::CancelWith(LifetimeDisposables);
  _config = co_await async::First(App::Common().ResolveAsync<Managers::CConfig>(), token);
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(), token);
}

void SPlayerMovement::OnInfoRegistered(PlayerInfo& info) {
  nav::Agent* agent = info.Agent();
  if (agent) agent->SetUpdateRotation(false);
  _pTransform = &info.GetTransform();
  render::Camera* camera = render::Camera::Main();
  _camTransform = camera ? &camera->GetTransform() : nullptr;

  engine::Ref<PlayerInfo> player(&info);
  auto& bag = info.LifetimeDisposables;
  using Room = engine::Ref<RoomInfo>;
  // Filtering comes before Take and Skip, so an empty room reference is not counted as the first
  // room.
  const auto live = [](const Room& room) { return static_cast<bool>(room); };

  // The starting room: arrival one frame after the spawn, without walking.
  AddToBoth(info.ActiveRoom.AsObservable().Where(live).Take(1).Subscribe([this, player](
                                                                             const Room& room) {
    if (!player) return;
    async::Forget(ArriveInFirstRoom(
        player, room, CancelWithBoth(player->LifetimeDisposables, LifetimeDisposables)));
  }),
            bag, LifetimeDisposables);

  // Every later room: look toward it, pause, walk, arrive.
  AddToBoth(info.ActiveRoom.AsObservable().Where(live).Skip(1).Subscribe([this, player](
                                                                             const Room& room) {
    if (!player) return;
    async::Forget(
        WalkToRoom(player, room, CancelWithBoth(player->LifetimeDisposables, LifetimeDisposables)));
  }),
            bag, LifetimeDisposables);

  // The agent has arrived once it is within its stopping distance.
  AddToBoth(rx::EveryFrame().Subscribe([player] {
    PlayerInfo* p = player.Get();
    nav::Agent* a = p ? p->Agent() : nullptr;
    if (!a) return;
    // The agent halts within its stopping distance as floats reach it: 0.0500001 of 0.05.
    const bool stopped = a->RemainingDistance() <= a->StoppingDistance() + kArrivalTolerance;
    if (stopped != a->Stopped()) a->SetStopped(stopped);
    p->IsWalking.SetValue(!stopped);
  }),
            bag, LifetimeDisposables);

  // From each arrival on, the camera aims in the room reached.
  LifetimeDisposables.Add(
      info.ActiveRoom.AsObservable().Where(live).Subscribe([this, player](const Room&) {
        if (!player) return;
        LifetimeDisposables.Add(player->OnReachedActiveRoom.AsObservable().Take(1).Subscribe(
            [this, player](const Room& reached) {
              if (!player || !reached) return;
              // The previous room's camera loop runs on through the pause and the walk, and ends
              // here so that two loops do not turn the camera at once.
              _inRoomDisposables.Clear();
              AddToBoth(rx::EveryFrame().Subscribe([this, player, reached] {
                if (player && reached) OnEveryUpdate(*player, *reached);
              }),
                        player->LifetimeDisposables, _inRoomDisposables);
            }));
      }));
}

async::Task<> SPlayerMovement::ArriveInFirstRoom(engine::Ref<PlayerInfo> info,
                                                 engine::Ref<RoomInfo> room,
                                                 async::CancellationToken token) {
  // The first-room subscription is made before the one that listens for the arrival, so arriving
  // at once could fire OnReachedActiveRoom with nobody listening.
  co_await async::NextFrame(token);
  if (!info || !room) co_return;
  info->OnReachedActiveRoom.Execute(room);
  room->ActivateRoom.Execute();
  SetTargetLookPos(*room);
}

async::Task<> SPlayerMovement::WalkToRoom(engine::Ref<PlayerInfo> info, engine::Ref<RoomInfo> room,
                                          async::CancellationToken token) {
  // Set before the pause, so the camera loop still running from the last room starts turning
  // toward the new one while the player stands.
  SetTargetLookPos(*room);
  co_await async::Delay(_config->Core().pauseBetweenRooms, token);
  // The player or the room may have gone during a wait, hence the checks after the waits.
  if (!info || !room) co_return;
  const auto& positions = room->PlayerPositions();
  if (nav::Agent* agent = info->Agent(); agent && !positions.empty() && positions.front())
    agent->SetDestination(positions.front()->Position());
  // IsWalking is refreshed by the per-frame check, so straight after SetDestination it still holds
  // the value from before the walk; without this frame the wait below could end at once.
  co_await async::NextFrame(token);  // the agent has started
  if (!info) co_return;
  co_await async::First(info->IsWalking.AsObservable().Where([](bool walking) { return !walking; }),
                        token);
  if (!info || !room) co_return;
  info->OnReachedActiveRoom.Execute(room);
  room->ActivateRoom.Execute();
}

void SPlayerMovement::SetTargetLookPos(const RoomInfo& room) {
  _targetLookPos = LookTargetOf(room);
}

void SPlayerMovement::OnEveryUpdate(PlayerInfo& info, const RoomInfo& room) {
  engine::Transform* cam = _camTransform.Get();
  render::Camera* camera = render::Camera::Main();
  if (!cam || !camera) return;
  const auto& core = _config->Core();
  const math::Vector3 playerPos = info.GetTransform().Position();
  const math::Vector3 lookDirection = _targetLookPos - playerPos;
  math::Quaternion wanted;
  if (room.FullPainted.Value()) {
    wanted = math::Quaternion::LookRotation(_targetLookPos - playerPos, math::Vector3::kUp);
    info.CurrentTarget.SetValue(nullptr);
  } else if (ui::PointerInput::IsPressed()) {
    const render::Ray ray = camera->ScreenPointToRay(ui::PointerInput::Position());
    wanted =
        math::Quaternion::LookRotation(ray.GetPoint(kAimDistance) - playerPos, math::Vector3::kUp);
  } else {
    // Without a finger the camera holds its rotation, though the clamps below still pull it inside
    // the limits.
    wanted = cam->Rotation();
  }
  wanted = ClampRotationYByLookDirection(wanted, lookDirection, core.clampRotY);
  wanted = ClampRotationX(wanted, core.clampRotX).Normalized();
  const float dt = static_cast<float>(engine::Engine::Current().DeltaTime());
  // Covers a fraction of the remaining turn: at 0.02 s a frame and a rotateSpeed of 5, a tenth, so
  // the motion slows as it nears the goal.
  cam->SetRotation(math::Quaternion::Slerp(cam->Rotation(), wanted, dt * core.rotateSpeed));
}

}  // namespace Tidewell::Playkit::Systems
