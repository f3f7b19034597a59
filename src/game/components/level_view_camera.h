// game/components/level_view_camera.h: the camera that shows the level while no player is in
// it: in the lobby before gameplay starts, it looks at the starting room from where the
// player's camera will stand; at the end of a level, once the player is back in the pool, it
// holds the player camera's last view under the result screens. While the player's camera (the
// main camera) is there, this one follows it and draws nothing. It sits on the production
// scene beside a Camera that is not tagged main.
#pragma once

#include <memory>

#include "assets/fields.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "game/managers/c_game.h"
#include "math/vector3.h"
#include "render/camera.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Components {

class LevelViewCamera : public engine::Behaviour {
 public:
  static void Describe(assets::Fields<LevelViewCamera>& f) {
    f.Add("_offset", &LevelViewCamera::_offset).Add("_pitch", &LevelViewCamera::_pitch);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnAfterFrame() override;

 private:
  async::Task<> Activate(async::CancellationToken token);
  void PlaceAtStart();

  // From the starting player position to the camera, in the room's frame (x right, z ahead).
  math::Vector3 _offset{0.0f, 2.0f, -0.5f};
  float _pitch = 12.0f;  // degrees down
  std::shared_ptr<Managers::CGame> _game;
  engine::Ref<render::Camera> _camera;
  int _placedFor = 0;  // instance id of the level the camera was placed for
  rx::DisposableBag _lifetimeDisposables;
};

}  // namespace Tidewell::Playkit::Components
