/*
 * Each frame this camera either copies the main camera's pose and field of view with its own
 * rendering off, or, when there is no other main camera, switches itself on and places itself once
 * per level. Activation fetches the game object asynchronously, so placement waits until it has
 * arrived. The pose comes from the first room's first player position and the average position of
 * that room's paintables.
 */
#include "game/components/level_view_camera.h"

#include <cmath>

#include "async/first_value.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "frame/app.h"
#include "game/infos/level_info.h"
#include "game/infos/paintable_info.h"
#include "game/infos/room_info.h"
#include "math/quaternion.h"

namespace Tidewell::Playkit::Components {

void LevelViewCamera::OnActivate() {
  _camera = GetComponent<render::Camera>();
  async::Forget(Activate(async::CancelWith(_lifetimeDisposables)));
}

void LevelViewCamera::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

async::Task<> LevelViewCamera::Activate(async::CancellationToken token) {
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(), token);
}

void LevelViewCamera::OnAfterFrame() {
  render::Camera* own = _camera.Get();
  if (!own) return;
  render::Camera* main = render::Camera::Main();
  if (main && main != own) {
    // The player's view: followed, so that the view stays put when the player goes.
    GetTransform().SetPosition(main->GetTransform().Position());
    GetTransform().SetRotation(main->GetTransform().Rotation());
    own->SetFieldOfView(main->FieldOfView());
    if (own->Enabled()) own->SetEnabled(false);
    return;
  }
  // When the main camera goes, the last copied pose survives here if PlaceAtStart has already
  // placed for this level, because it then returns early.
  if (!own->Enabled()) own->SetEnabled(true);
  PlaceAtStart();
}

void LevelViewCamera::PlaceAtStart() {
  Infos::LevelInfo* level = _game ? _game->CurrentLevel.Value().Get() : nullptr;
  if (!level || level->InstanceId() == _placedFor) return;
  const auto rooms = level->Owner().GetComponentsInChildren<Infos::RoomInfo>(true);
  // Returning before _placedFor is set means that a level without a usable start position is tried
  // again on the next frame.
  if (rooms.empty() || rooms.front()->PlayerPositions().empty() ||
      !rooms.front()->PlayerPositions().front())
    return;
  _placedFor = level->InstanceId();
  const Infos::RoomInfo& start = *rooms.front();
  const math::Vector3 stand = start.PlayerPositions().front()->Position();
  // Turned toward the room's counted paintables, as the player's camera will look.
  math::Vector3 target{0, 0, 0};
  int count = 0;
  for (const auto* p : start.Owner().GetComponentsInChildren<Infos::PaintableInfo>(true)) {
    if (!p->Paintable()) continue;
    target = target + p->Paintable()->GetTransform().Position();
    ++count;
  }
  math::Vector3 ahead{0, 0, 1};
  if (count > 0) {
    const math::Vector3 flat = target / static_cast<float>(count) - stand;
    // Only the horizontal direction counts. A centre almost straight above or below the standing
    // point gives no heading, so the default z direction stays.
    if (flat.x * flat.x + flat.z * flat.z > 1e-6f)
      ahead = math::Vector3{flat.x, 0, flat.z}.Normalized();
  }
  // Yaw is measured from the z axis toward x: ahead (0, 0, 1) gives 0 degrees and (1, 0, 0) gives
  // 90.
  const float yaw = std::atan2(ahead.x, ahead.z) * 180.0f / 3.14159265f;
  const math::Quaternion turn = math::Quaternion::Euler(0, yaw, 0);
  // The offset is turned by yaw alone, so _pitch tilts the view without moving the camera.
  GetTransform().SetPosition(stand + turn * _offset);
  GetTransform().SetRotation(math::Quaternion::Euler(_pitch, yaw, 0));
}

}  // namespace Tidewell::Playkit::Components
