/*
 * Turns a held press into pooled paint balls and deals with their collisions afterwards.
 * Subscribes opens a firing cycle on a press, Shoot spawns a ball and arms it through Track,
 * OnBallHit queues its first collision in _hits, and the per-frame HandleHits returns the ball to
 * the pool and sets off the effects. DespawnDueEffects returns balls that met nothing and effects
 * that have run out. Listeners and queued hits name a ball by its index in _balls, so entries are
 * appended but not removed until OnSystemDisable.
 */
#include "game/systems/s_player_shooting.h"

#include <algorithm>

#include "async/cancellation.h"
#include "async/first_value.h"
#include "common/list_extension.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "game/systems/pooled_templates.h"
#include "math/quaternion.h"
#include "paint/paint_decal.h"
#include "paint/paintable_mesh.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/particle_system.h"
#include "render/renderer.h"
#include "rx/time_streams.h"
#include "ui/pointer_input.h"

namespace Tidewell::Playkit::Systems {

using Infos::PlayerInfo;
namespace Modules = Quenby::Common::Modules;

namespace {

// How long a hit effect plays before it goes back to the pool.
constexpr double kHitFxSeconds = 1.0;
// A ball still flying after this long (shot at the sky) goes back to the pool unseen, so that
// the pool stops growing; nothing paints that far away.
constexpr double kBallLifetime = 3.0;
// The hit effect sits this far off the surface, facing into it.
constexpr float kHitFxOffset = 0.1f;

// The level of upgrade `id` in the stored levels (0 when not stored), within what it can reach.
int LevelOf(const Configs::UpgradesConfig& upgrades, const std::vector<int>& levels, int id) {
  // Callers check that `id` is configured, as the upgrade list is indexed without a test. With
  // three prices the top level is 3: a stored 5 gives 3 and a negative value gives 0.
  const int stored =
      id < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(id)] : 0;
  const int top =
      static_cast<int>(upgrades.upgrades[static_cast<std::size_t>(id)].upgradePrices.size());
  return std::clamp(stored, 0, top);
}

// How many times upgrade `id` multiplies its quantity: its level-0 value over its current one
// (values fall with the level). 1 when the upgrade is not configured.
float GainOf(const Configs::UpgradesConfig& upgrades, const std::vector<int>& levels, int id) {
  if (id >= static_cast<int>(upgrades.upgrades.size())) return 1.0f;
  const float base = upgrades.GetGunFireRate(id, 0);
  const float now = upgrades.GetGunFireRate(id, LevelOf(upgrades, levels, id));
  // A level-0 value of 0.5 against a current 0.25 gives 2; a zero or negative value on either side
  // gives 1, leaving the quantity unscaled.
  return now > 0 && base > 0 ? base / now : 1.0f;
}

// Reads the first contact without a test, so the caller must rule out an empty contact list, as
// OnBallHit does. The mesh is looked for on the collider struck, then on the collision's object.
bool HitsPaintable(const physics::Collision& collision) {
  if (const physics::Collider* collider = collision.contacts.front().other_collider.Get())
    if (collider->GetComponent<paint::PaintableMesh>()) return true;
  const engine::SceneObject* object = collision.Object();
  return object && object->GetComponent<paint::PaintableMesh>();
}

}  // namespace

SPlayerShooting::ShotSettings SPlayerShooting::SettingsFor(const Configs::CoreConfig& core,
                                                           const Configs::UpgradesConfig& upgrades,
                                                           const std::vector<int>& levels) {
  ShotSettings s;
  s.fireRate = core.fireRate;
  if (!upgrades.upgrades.empty()) {
    const float rate = upgrades.GetGunFireRate(0, LevelOf(upgrades, levels, 0));
    if (rate > 0) s.fireRate = rate;
  }
  s.decalScale = core.decalScale * GainOf(upgrades, levels, 1);
  s.fireForce = core.fireForce * GainOf(upgrades, levels, 2);
  return s;
}

SPlayerShooting::ShotSettings SPlayerShooting::CurrentSettings() const {
  std::vector<int> levels;
  // Without stored levels the list stays empty, which LevelOf reads as level 0.
  if (_data && _data->UpgradeLevels) levels = _data->UpgradeLevels->Items();
  return SettingsFor(_config->Core(), _config->Upgrades(), levels);
}

async::Task<> SPlayerShooting::OnSystemEnable() {
  auto token = async::CancelWith(LifetimeDisposables);
  _config = co_await async::First(App::Common().ResolveAsync<Managers::CConfig>(), token);
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(), token);
  _input = co_await async::First(Modules::All().ResolveAsync<Modules::Input::CInput>(), token);
  _sound = co_await async::First(App::Common().ResolveAsync<Managers::CSound>(), token);
  _vibrations = co_await async::First(
      Modules::All().ResolveAsync<Modules::Vibrations::CVibrationsManager>(), token);
  // Beyond the awaited five: the upgrade levels and the selected skin change the shots.
  _data = co_await async::First(App::Common().ResolveAsync<Managers::CData>(), token);
  _collection = co_await async::First(App::Common().ResolveAsync<Managers::CCollection>(), token);
  _spawnPool = pool::ObjectPool::Find("SpawnPool");
  _settings = CurrentSettings();
  const auto& bullets = _config->Core().paintBullets;
  // One template is drawn for the whole activation; with none configured it is null and Shoot
  // returns false.
  _randomBulletTemplate = bullets.empty()
                              ? nullptr
                              : Quenby::Common::Extensions::IListExtension::RandomElement(bullets);
  _canShoot = true;
  LifetimeDisposables.Add(rx::EveryFrame().Subscribe([this] {
    HandleHits();
    DespawnDueEffects();
  }));
  LifetimeDisposables.Add(_collection->SelectedItem.Subscribe(
      [this](const Managers::CCollection::ItemRef&) { ApplySkin(); }));
  // Last, so that a finger already held fires with everything in place.
  Subscribes();
}

void SPlayerShooting::OnSystemDisable() {
  _holdDisposable.Dispose();
  // Listeners go before the table they index, or one from this activation could report a hit
  // against a new entry with the same index. _gunBaseColors is left alone, since a tinted gun
  // could no longer supply its untinted colour.
  _ballDisposables.Clear();
  _balls.clear();
  _effects.clear();
  _hits.clear();
  _shots = 0;
  _shootWhenPlayerKnown = false;
}

void SPlayerShooting::OnInfoRegistered(PlayerInfo& info) {
  _player = &info;
  ApplySkin();
  if (_shootWhenPlayerKnown) {
    _shootWhenPlayerKnown = false;
    // _canShoot is false from the press until the cool-down ends, so a press that is long over
    // does not fire late.
    if (!_canShoot) Shoot();
  }
}

void SPlayerShooting::Subscribes() {
  LifetimeDisposables.Add(_input->IsPressed.Subscribe([this](bool pressed) {
    if (!pressed || !_canShoot) return;
    _canShoot = false;
    // Read once per press, so a new upgrade level applies from the next press, not in the middle
    // of a hold.
    _settings = CurrentSettings();
    // A finger held when gameplay starts presses before the player is announced.
    if (!Shoot()) _shootWhenPlayerKnown = true;
    _holdDisposable = rx::Interval(_settings.fireRate).Subscribe([this] { Shoot(); });
    // _holdDisposable ends with the system too (OnSystemDisable).
    LifetimeDisposables.Add(
        _input->IsPressed.AsObservable().Where([](bool p) { return !p; }).Take(1).Subscribe([this] {
          _holdDisposable.Dispose();
          // With a fireRate of 0.25, shots leave at 0, 0.25 and 0.5 s; a release at 0.6 allows the
          // next press from 0.85.
          LifetimeDisposables.Add(
              rx::Timer(_settings.fireRate).Subscribe([this] { _canShoot = true; }));
        }));
  }));
}

// Finds a pooled ball's entry by its address, or appends one. The reference returned holds only
// until the next append, which may move the vector's storage; the listener therefore captures the
// index.
SPlayerShooting::Ball& SPlayerShooting::Track(engine::SceneObject& object) {
  for (Ball& ball : _balls)
    if (ball.object.Get() == &object) return ball;
  const std::size_t index = _balls.size();
  _balls.push_back({&object, false});
  // One listener per pooled ball for the system's whole activation: a shot only arms it.
  if (auto* body = object.GetComponent<physics::RigidBody>())
    _ballDisposables.Add(body->OnCollisionEnter().Subscribe(
        [this, index](const physics::Collision& collision) { OnBallHit(index, collision); }));
  return _balls.back();
}

bool SPlayerShooting::Shoot() {
  render::Camera* camera = render::Camera::Main();
  PlayerInfo* player = _player.Get();
  if (!camera || !player || !player->BulletSpawnPoint() || !_randomBulletTemplate || !_spawnPool)
    return false;
  const render::Ray ray = camera->ScreenPointToRay(ui::PointerInput::Position());
  const math::Quaternion rotation = math::Quaternion::LookRotation(ray.direction);
  engine::SceneObject* ball = _spawnPool->Spawn(PooledTemplates::Of(_randomBulletTemplate),
                                                player->BulletSpawnPoint()->Position(), rotation);
  if (!ball) return false;
  ++_shots;
  Ball& tracked = Track(*ball);
  tracked.armed = true;
  tracked.shot_at = engine::Engine::Current().Time();
  if (auto* body = ball->GetComponent<physics::RigidBody>()) {
    // DespawnDueEffects returns a ball without stopping it, so old speed is cleared here before
    // the impulse adds to it.
    body->SetVelocity({0, 0, 0});
    body->AddForce(ball->GetTransform().Forward() * _settings.fireForce,
                   physics::ForceKind::Impulse);
  }
  if (auto* decal = ball->GetComponent<paint::PaintDecal>())
    decal->SetScale(math::Vector3::kOne * _settings.decalScale);
  const auto& skin = _collection->SelectedItem.Value();
  // An alpha above 0 is enough for the trail colour to apply; it need not be fully opaque.
  if (skin && skin->TrailColor.a > 0)
    for (auto* trail : ball->GetComponentsInChildren<render::ParticleSystem>())
      trail->Main().start_color = skin->TrailColor;
  return true;
}

void SPlayerShooting::OnBallHit(std::size_t index, const physics::Collision& collision) {
  // The first collision disarms the ball, so further contacts before it is despawned are ignored;
  // a collision without contacts leaves it armed.
  if (index >= _balls.size() || !_balls[index].armed || collision.contacts.empty()) return;
  _balls[index].armed = false;
  const physics::ContactPoint& contact = collision.contacts.front();
  _hits.push_back({index, contact.point, contact.normal, HitsPaintable(collision)});
}

void SPlayerShooting::HandleHits() {
  for (const PendingHit& hit : _hits) {
    engine::SceneObject* object = _balls[hit.ball].object.Get();
    if (!object) continue;
    const math::Quaternion rotation =
        math::Quaternion::LookRotation(-hit.normal, math::Vector3::kUp);
    // The rotation's forward is the reversed normal, so a negative step along it leaves the
    // surface: a point at x = 2 with normal (1, 0, 0) puts the effect at x = 2.1.
    const math::Vector3 position = hit.point + (rotation * math::Vector3::kForward) * -kHitFxOffset;
    const auto& hitFx = _config->Core().hitFx;
    if (hitFx && _spawnPool) {
      if (engine::SceneObject* fx =
              _spawnPool->Spawn(PooledTemplates::Of(hitFx), position, rotation))
        _effects.push_back({fx, engine::Engine::Current().Time() + kHitFxSeconds});
    }
    if (auto* body = object->GetComponent<physics::RigidBody>()) body->SetVelocity({0, 0, 0});
    if (_spawnPool && _spawnPool->IsSpawned(*object)) _spawnPool->Despawn(*object);
    if (hit.paintable) {
      _sound->PlaySound.Execute(Managers::SoundType::CollisionSound);
      _vibrations->PlayVibration.Execute(1);
    }
  }
  _hits.clear();
}

void SPlayerShooting::DespawnDueEffects() {
  const double now = engine::Engine::Current().Time();
  for (Ball& ball : _balls) {
    // Balls that have hit are disarmed already and belong to HandleHits. Disarming here also stops
    // a late collision from queueing a hit for a ball back in the pool.
    if (!ball.armed || now - ball.shot_at < kBallLifetime) continue;
    ball.armed = false;
    if (auto* object = ball.object.Get(); object && _spawnPool && _spawnPool->IsSpawned(*object))
      _spawnPool->Despawn(*object);
  }
  // Compacts in place: a running effect moves down to slot `kept`, which is never ahead of the one
  // being read, and the resize drops the tail. Of three effects with the first due, the others
  // move to slots 0 and 1.
  std::size_t kept = 0;
  for (auto& e : _effects) {
    if (e.time <= now) {
      if (auto* fx = e.object.Get(); fx && _spawnPool && _spawnPool->IsSpawned(*fx))
        _spawnPool->Despawn(*fx);
    } else {
      _effects[kept++] = e;
    }
  }
  _effects.resize(kept);
}

// Runs on player registration and on skin selection, in whichever order they come; until both the
// player and the collection are known it does nothing.
void SPlayerShooting::ApplySkin() {
  PlayerInfo* player = _player.Get();
  if (!player || !_collection) return;
  render::Renderer* gun = player->GunRenderer();
  const auto& skin = _collection->SelectedItem.Value();
  if (!gun) return;
  auto own = gun->Material();
  if (!own) return;
  // The template's colour, taken the first time this gun is seen (pooled players come back
  // already tinted).
  auto [base, added] = _gunBaseColors.try_emplace(gun->InstanceId(), own->GetColor("_Color"));
  // Multiplies the stored base, not the present colour, so tints do not pile up: a 0.8 channel
  // with a 0.5 tint gives 0.4 on repeated calls too. With no skin the base comes back.
  own->SetColor("_Color", skin ? base->second * skin->TintColor : base->second);
}

}  // namespace Tidewell::Playkit::Systems
