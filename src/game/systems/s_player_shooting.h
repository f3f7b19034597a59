// game/systems/s_player_shooting.h: the shooting system, under the gameplay-systems root.
// While the finger is held on the input surface (CInput::IsPressed) it fires paint balls from
// the player's muzzle, parallel to the camera ray through the finger: one at once, then one
// per fire interval; after the release a cool-down of one interval passes before a new press
// fires (a press during it is ignored entirely). The interval is the fire-rate upgrade's value
// (UpgradesConfig::GetGunFireRate(0, level of upgrade 0)); upgrade 1, where configured, widens
// the decal (decalScale × its level-0 value ÷ its current value) and upgrade 2 strengthens the
// shot the same way (fireForce × ...). A ball's first collision despawns it with a splash (the
// hit effect, despawned after a second; a ball that meets nothing goes back unseen after 3 s);
// a ball that hit a paintable mesh also plays the
// collision sound and vibration 1. The selected skin tints the gun and, when its trail colour
// is opaque, the balls' trail. Balls and effects are pooled in "SpawnPool"; once the pool is
// warm a shot allocates nothing of its own.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "async/task.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/infos/player_info.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_game.h"
#include "game/managers/c_sound.h"
#include "infosystems/base_system.h"
#include "math/color.h"
#include "modules/input/c_input.h"
#include "modules/vibrations/c_vibrations_manager.h"
#include "physics/collision.h"
#include "pool/object_pool.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Systems {

class SPlayerShooting : public Quenby::Common::InfoSystems::BaseSystem<Infos::PlayerInfo> {
 public:
  // What the upgrades make of a shot at the current upgrade levels.
  struct ShotSettings {
    float fireRate = 0;    // seconds between shots
    float fireForce = 0;   // impulse
    float decalScale = 0;  // decal edge, world units
  };
  static ShotSettings SettingsFor(const Configs::CoreConfig& core,
                                  const Configs::UpgradesConfig& upgrades,
                                  const std::vector<int>& levels);

  // Shots fired since the system was last enabled.
  int ShotCount() const { return _shots; }

 protected:
  async::Task<> OnSystemEnable() override;
  void OnInfoRegistered(Infos::PlayerInfo& info) override;
  void OnSystemDisable() override;

 private:
  // A ball instance this system listens to; armed from its shot to its first collision.
  struct Ball {
    engine::Ref<engine::SceneObject> object;
    bool armed = false;
    double shot_at = 0;
  };
  struct PendingDespawn {
    engine::Ref<engine::SceneObject> object;
    double time = 0;
  };
  // A first collision, handled after the collision events so that the ball's decal, which
  // hears of the same collision, paints before the ball goes back to the pool.
  struct PendingHit {
    std::size_t ball = 0;
    math::Vector3 point{0, 0, 0};
    math::Vector3 normal{0, 1, 0};
    bool paintable = false;
  };

  void Subscribes();
  bool Shoot();  // false when nothing could be fired (no camera, player or pool yet)
  void OnBallHit(std::size_t ball, const physics::Collision& collision);
  void HandleHits();
  Ball& Track(engine::SceneObject& ball);
  void DespawnDueEffects();
  void ApplySkin();
  ShotSettings CurrentSettings() const;

  std::shared_ptr<Managers::CConfig> _config;
  std::shared_ptr<Managers::CGame> _game;
  std::shared_ptr<Quenby::Common::Modules::Input::CInput> _input;
  std::shared_ptr<Managers::CSound> _sound;
  std::shared_ptr<Quenby::Common::Modules::Vibrations::CVibrationsManager> _vibrations;
  std::shared_ptr<Managers::CData> _data;
  std::shared_ptr<Managers::CCollection> _collection;
  engine::Ref<pool::ObjectPool> _spawnPool;
  bool _canShoot = true;
  rx::Disposable _holdDisposable;
  std::shared_ptr<const assets::Template> _randomBulletTemplate;
  engine::Ref<Infos::PlayerInfo> _player;
  ShotSettings _settings;
  std::vector<Ball> _balls;
  std::vector<PendingDespawn> _effects;
  std::vector<PendingHit> _hits;
  rx::DisposableBag _ballDisposables;  // the collision listeners of the balls
  int _shots = 0;
  bool _shootWhenPlayerKnown = false;
  std::unordered_map<int, math::Color> _gunBaseColors;  // by the gun renderer's instance id
};

}  // namespace Tidewell::Playkit::Systems
