#include "autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/random.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "frame/app.h"
#include "game/infos/level_info.h"
#include "game/managers/c_data.h"
#include "game/managers/c_game.h"
#include "game/systems/s_player_shooting.h"
#include "paint/channel_counter.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"
#include "paint/percentage.h"
#include "physics/collider.h"
#include "physics/layers.h"
#include "physics/world.h"
#include "render/camera.h"
#include "ui/pointer_input.h"

namespace playkit {

namespace Infos = Tidewell::Playkit::Infos;
namespace Managers = Tidewell::Playkit::Managers;
using Random = Quenby::Common::Misc::Random;

namespace {

// The layer paint balls fly on: the bot looks at the world the way they meet it.
constexpr int kBallLayer = 10;
// Texels tried per frame when a new point is needed.
constexpr int kTexelTries = 160;
// A point is given up after this long, painted or not (it may lie in a decal's gap).
constexpr double kAimSeconds = 0.6;
// Pauses that a person makes: before pressing play, and on the win screen.
constexpr double kLobbyPause = 0.4;
constexpr double kWinPause = 0.6;
// The least cosine between a surface and the shot that the bot aims at (about 80 degrees), and
// the one it settles for when nothing better is left (about 88 degrees).
constexpr float kFacing = 0.15f;
constexpr float kGrazing = 0.03f;
// Candidate points compared per paintable, and the half-width (in steps of 2 texels) of the
// patch whose white texels score a candidate.
constexpr int kCandidates = 8;
constexpr int kPatch = 3;
// Longer than any fire interval: how long the bot waits after a release before it presses.
constexpr double kCoolDown = 0.3;
// Screen margin of aimed points, pixels.
constexpr float kMargin = 12.0f;

std::shared_ptr<Managers::CGame> Game() {
  return Tidewell::Playkit::App::Common().Resolve<Managers::CGame>();
}

double Now() {
  return engine::Engine::Current().Time();
}

bool Painted(const paint::PaintTexture& texture, int x, int y) {
  return texture.Pixels()[static_cast<std::size_t>(y) * texture.Width() + x].a > 127;
}

// The counted share of a paintable, whole per cent.
int ShareOf(const Infos::PaintableInfo& p) {
  const auto& counters = p.ChannelCounters();
  return static_cast<int>(paint::RatioToPercentage(
      paint::DivideOrZero(static_cast<double>(paint::SumCount(counters, paint::Channel::kAlpha)),
                          static_cast<double>(paint::SumTotal(counters)))));
}

math::Vector3 MuzzleOf(const Infos::PlayerInfo& player) {
  if (const engine::Transform* muzzle = player.BulletSpawnPoint()) return muzzle->Position();
  return player.GetTransform().Position();
}

}  // namespace

AutoplayBot::AutoplayBot(Options options) : options_(std::move(options)) {
  if (!options_.flow) options_.flow = std::make_unique<ContractLevelFlow>();
}

AutoplayBot::~AutoplayBot() {
  subscriptions_.Dispose();
  player_subscriptions_.Dispose();
}

std::string AutoplayBot::Describe(const LevelResult& r) {
  char head[160];
  std::snprintf(head, sizeof head, "level %d (template %d): %s in %.1f s, %d shots, rooms",
                r.level_number, r.template_index, r.won ? "won" : "NOT won", r.seconds, r.shots);
  std::string line = head;
  for (int c : r.room_coverage) line += " " + std::to_string(c) + "%";
  return line;
}

int AutoplayBot::ShotsSoFar() const {
  auto* systems = Tidewell::Playkit::App::Systems.Get();
  auto* shooting =
      systems ? systems->GetComponentInChildren<Tidewell::Playkit::Systems::SPlayerShooting>(true)
              : nullptr;
  return shooting ? shooting->ShotCount() : 0;
}

void AutoplayBot::BeforeStep() {
  options_.flow->Update();
  if (done_) return;
  auto game = Game();
  if (!game) return;
  if (subscriptions_.Count() == 0) {
    subscriptions_.Add(game->OnLevelCompleted.Subscribe([this](bool won) {
      if (state_ == State::Playing) EndLevel(won);
    }));
    // Told inside the spawn, before the player's first arrival.
    subscriptions_.Add(game->Player.Subscribe([this](const engine::Ref<Infos::PlayerInfo>& p) {
      if (p) WatchPlayer(*p);
    }));
  }
  const double now = Now();
  switch (state_) {
    case State::WaitLevel: {
      Infos::LevelInfo* level = game->CurrentLevel.Value().Get();
      if (!level || level->InstanceId() == last_level_) return;
      // A new level: a short look at the lobby, then play.
      if (level->InstanceId() != seen_level_) {
        seen_level_ = level->InstanceId();
        wait_until_ = now + kLobbyPause;
      }
      if (now < wait_until_ || !options_.flow->CanStart()) return;
      last_level_ = level->InstanceId();
      rooms_.clear();
      for (auto* room : level->Owner().GetComponentsInChildren<Infos::RoomInfo>(true))
        rooms_.emplace_back(room);
      std::stable_sort(rooms_.begin(), rooms_.end(),
                       [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
      coverage_.assign(rooms_.size(), 0);
      room_done_.assign(rooms_.size(), false);
      level_start_ = now;
      last_shots_ = 0;
      aim_ = {};
      reached_ = nullptr;
      state_ = State::Playing;
      options_.flow->Start();
      return;
    }
    case State::Playing:
      if (now - level_start_ > options_.level_time_limit) {
        EndLevel(false);
        return;
      }
      Play();
      return;
    case State::Won:
      if (now < wait_until_ || !options_.flow->CanContinue()) return;
      options_.flow->Continue();
      state_ = State::WaitLevel;
      return;
  }
}

void AutoplayBot::AfterStep() {
  if (state_ != State::Playing) return;
  last_shots_ = std::max(last_shots_, ShotsSoFar());
  NoteCoverage();
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    if (room_done_[i] || !rooms_[i] || !rooms_[i]->FullPainted.Value()) continue;
    room_done_[i] = true;
    if (on_room_end) on_room_end(static_cast<int>(results_.size()) + 1, static_cast<int>(i));
  }
}

void AutoplayBot::NoteCoverage() {
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    const Infos::RoomInfo* room = rooms_[i].Get();
    // Once full, a room is filled with the scheme colour: its last share before that stays.
    if (!room || room->FullPainted.Value() || room->Paintables().Count() == 0) continue;
    int sum = 0;
    for (const auto& p : room->Paintables())
      if (p) sum += ShareOf(*p);
    coverage_[i] = sum / static_cast<int>(room->Paintables().Count());
  }
}

void AutoplayBot::WatchPlayer(Infos::PlayerInfo& player) {
  if (watched_.Get() == &player) return;
  player_subscriptions_.Clear();
  watched_ = &player;
  reached_ = nullptr;
  player_subscriptions_.Add(player.OnReachedActiveRoom.Subscribe(
      [this](const engine::Ref<Infos::RoomInfo>& room) { reached_ = room; }));
}

void AutoplayBot::Play() {
  auto game = Game();
  Infos::PlayerInfo* player = game ? game->Player.Value().Get() : nullptr;
  if (!player) return Release();
  WatchPlayer(*player);
  Infos::RoomInfo* room = player->ActiveRoom.Value().Get();
  if (!room || reached_.Get() != room || room->FullPainted.Value() || player->IsWalking.Value())
    return Release();
  if (!AimIsGood() && !ChooseAim(*room, *player)) return Release();
  render::Camera* camera = render::Camera::Main();
  if (!camera) return Release();
  // Balls fly parallel to the camera ray through the finger: the finger goes where the
  // camera's ray has the direction from the muzzle to the point.
  const math::Vector3 direction = (aim_.point - MuzzleOf(*player)).Normalized();
  const math::Vector3 screen =
      camera->WorldToScreenPoint(camera->GetTransform().Position() + direction * 10.0f);
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  // Behind the camera the projection turns over: the way toward the point is the other side.
  const float x = screen.z > 0 ? screen.x : w - screen.x;
  const float y = screen.z > 0 ? screen.y : h - screen.y;
  const math::Vector2 point{std::clamp(x, kMargin, w - kMargin),
                            std::clamp(y, kMargin, h - kMargin)};
  if (!pressed_) {
    // A press within the cool-down after a release fires nothing until it is lifted again.
    if (Now() < released_at_ + kCoolDown) return;
    ui::PointerInput::InjectDown(point);
    pressed_ = true;
  } else if ((point - finger_).SqrMagnitude() > 0.25f) {
    ui::PointerInput::InjectMove(point);
  }
  finger_ = point;
}

void AutoplayBot::Release() {
  if (!pressed_) return;
  ui::PointerInput::InjectUp(finger_);
  pressed_ = false;
  released_at_ = Now();
  aim_ = {};
}

bool AutoplayBot::AimIsGood() const {
  const Infos::PaintableInfo* p = aim_.paintable.Get();
  if (!p || p->Completed.Value() || Now() - aim_.since > kAimSeconds) return false;
  const paint::PaintableMesh* mesh = p->Paintable();
  const paint::PaintableTexture* texture = mesh ? mesh->Texture() : nullptr;
  return texture && !Painted(texture->Texture(), aim_.x, aim_.y);
}

bool AutoplayBot::ChooseAim(const Infos::RoomInfo& room, const Infos::PlayerInfo& player) {
  std::vector<Infos::PaintableInfo*> candidates;
  for (const auto& p : room.Paintables())
    if (p && !p->Completed.Value() && p->Paintable() && p->Paintable()->Map())
      candidates.push_back(p.Get());
  // The least painted first: a person works on what is still white.
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto* a, const auto* b) {
    return a->PaintedPercentage.Value() < b->PaintedPercentage.Value();
  });
  const math::Vector3 muzzle = MuzzleOf(player);
  // What the camera shows first; then anything the muzzle can reach: holding the finger
  // toward it turns the camera there; at last, surfaces met at a grazing angle too.
  best_ = {};
  best_score_ = -1;
  for (const auto& [on_screen, facing] :
       {std::pair{true, kFacing}, std::pair{false, kFacing}, std::pair{false, kGrazing}}) {
    for (Infos::PaintableInfo* p : candidates) {
      int found = 0;
      const std::size_t count = p->Paintable()->Map()->Spans().size();
      if (count == 0) continue;
      std::size_t index = Random::Below(count);
      // A stride co-prime with any texel count that is not a multiple of it walks far apart.
      constexpr std::size_t kStride = 7919;
      for (int i = 0; i < kTexelTries; ++i, index = (index + kStride) % count)
        if (TryTexel(*p, index, muzzle, on_screen, facing) && ++found == kCandidates) break;
      if (best_score_ >= 0) {
        aim_ = best_;
        aim_.since = Now();
        return true;
      }
    }
  }
  return false;
}

bool AutoplayBot::TryTexel(Infos::PaintableInfo& paintable, std::size_t index, math::Vector3 muzzle,
                           bool on_screen, float facing) {
  paint::PaintableMesh* mesh = paintable.Paintable();
  const paint::TexelMap* map = mesh->Map();
  const paint::PaintableTexture* texture = mesh->Texture();
  if (!map || !texture) return false;
  // A texel of row span `index`, and the triangle that owns the span.
  const paint::TexelSpan& span = map->Spans()[index];
  const auto& triangles = map->Triangles();
  const auto owner = std::upper_bound(
      triangles.begin(), triangles.end(), index,
      [](std::size_t i, const paint::MappedTriangle& t) { return i < t.first_span; });
  if (owner == triangles.begin()) return false;
  const paint::MappedTriangle& triangle = *(owner - 1);
  const int tx = span.x0 + static_cast<int>(Random::Below(span.x1 - span.x0));
  const int ty = span.y;
  if (!map->IsSurface(tx, ty) || Painted(texture->Texture(), tx, ty)) return false;
  const math::Matrix4x4 to_world = mesh->GetTransform().LocalToWorldMatrix();
  const math::Vector3 point = to_world.MultiplyPoint3x4(triangle.PointAt(tx + 0.5f, ty + 0.5f));
  const math::Vector3 normal =
      to_world.MultiplyVector(triangle.NormalAt(tx + 0.5f, ty + 0.5f)).Normalized();
  const math::Vector3 toward = point - muzzle;
  const float distance = toward.Magnitude();
  if (distance < 0.3f) return false;
  const math::Vector3 direction = toward / distance;
  // Faces turned away, or met at a grazing angle, take little paint.
  if (math::Vector3::Dot(normal, direction) > -facing) return false;
  render::Camera* camera = render::Camera::Main();
  if (!camera) return false;
  const math::Vector3 screen =
      camera->WorldToScreenPoint(camera->GetTransform().Position() + direction * 10.0f);
  const bool shown = screen.z > 0 && screen.x >= kMargin && screen.y >= kMargin &&
                     screen.x <= engine::Screen::Width() - kMargin &&
                     screen.y <= engine::Screen::Height() - kMargin;
  if (on_screen && !shown) return false;
  const auto hit = physics::Raycast(muzzle, direction, distance + 0.5f,
                                    physics::Layers::CollisionMask(kBallLayer));
  if (!hit || !hit->collider || &hit->collider->Owner() != &mesh->Owner() ||
      (hit->point - point).Magnitude() > 0.2f)
    return false;
  // The widest white patch first: a person aims where a splat covers most.
  const paint::PaintTexture& paint_texture = texture->Texture();
  int score = 0;
  for (int dy = -kPatch; dy <= kPatch; ++dy)
    for (int dx = -kPatch; dx <= kPatch; ++dx) {
      const int x = tx + dx * 2, y = ty + dy * 2;
      if (x >= 0 && y >= 0 && x < paint_texture.Width() && y < paint_texture.Height() &&
          map->IsSurface(x, y) && !Painted(paint_texture, x, y))
        ++score;
    }
  if (score > best_score_) {
    best_score_ = score;
    best_.paintable = &paintable;
    best_.point = point;
    best_.x = tx;
    best_.y = ty;
  }
  return true;
}

void AutoplayBot::EndLevel(bool won) {
  Release();
  auto game = Game();
  auto data = Tidewell::Playkit::App::Common().Resolve<Managers::CData>();
  LevelResult result;
  result.level_number = (data ? data->CurrentLevelNumber.Value() : 0) + 1;
  result.template_index = game ? game->LvlNum.Value() : 0;
  result.shots = last_shots_;
  result.seconds = Now() - level_start_;
  result.room_coverage = coverage_;
  result.won = won;
  results_.push_back(result);
  if (on_level_end) on_level_end(result);
  if (!won) {
    failed_ = true;
    done_ = true;
    return;
  }
  if (static_cast<int>(results_.size()) >= options_.levels) {
    done_ = true;
    return;
  }
  state_ = State::Won;
  wait_until_ = Now() + kWinPause;
}

}  // namespace playkit
