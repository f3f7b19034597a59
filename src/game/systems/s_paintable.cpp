/*
 * Per-frame counting drives a chain of reactive values: CounterUpdate writes PaintedPercentage,
 * its subscription sets Completed, and OnTargetCompleted schedules a single delayed win once the
 * counted targets are done. OnSystemEnable collects those targets after the managers resolve,
 * while OnInfoRegistered wires counting, visibility and recolouring for one info.
 */
#include "game/systems/s_paintable.h"

#include <algorithm>
#include <cmath>

#include "async/cancellation.h"
#include "async/first_value.h"
#include "engine/scene_object.h"
#include "frame/app.h"
#include "game/infos/room_info.h"
#include "game/systems/shared_subscriptions.h"
#include "paint/channel_counter.h"
#include "paint/hit_cache.h"
#include "paint/paint_replace.h"
#include "paint/percentage.h"
#include "rx/time_streams.h"

namespace Tidewell::Playkit::Systems {

using Infos::PaintableInfo;
using Infos::RoomInfo;

// Rescales a share to the object's own target: 50 against 80 is 62.5, floored to 62, while 85
// against 80 is capped at 100. A target of zero, below zero or NaN counts as already met.
float SPaintable::PercentageOfTarget(double share, float target) {
  if (!(target > 0)) return 100.0f;
  // Whole percentages over a target like 80: 60 / 80 * 100 is exactly 75; a small margin keeps
  // shares the float cannot hold exactly from falling a step short.
  const double of_target = std::floor(share / target * 100.0 + 1e-9);
  return static_cast<float>(std::min(of_target, 100.0));
}

void SPaintable::CounterUpdate(PaintableInfo& info) {
  if (!info.ConsiderForComplete()) return;
  const auto& counters = info.ChannelCounters();
  const std::int64_t total = paint::SumTotal(counters);
  const std::int64_t painted = paint::SumCount(counters, paint::Channel::kAlpha);
  const double share = paint::RatioToPercentage(
      paint::DivideOrZero(static_cast<double>(painted), static_cast<double>(total)), 0);
  // A share of 0 writes nothing, so PaintedPercentage keeps its last value.
  if (share > 0)
    info.PaintedPercentage.SetValue(PercentageOfTarget(share, info.TargetPercentage()));
}

async::Task<> SPaintable::OnSystemEnable() {
  auto token = async::CancelWith(LifetimeDisposables);
  _config = co_await async::First(App::Common().ResolveAsync<Managers::CConfig>(), token);
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(), token);
  _winScheduled = false;
  _targetPaintables.clear();
  for (PaintableInfo& info : Info0List())
    if (info.ConsiderForComplete()) _targetPaintables.emplace_back(&info);
  for (const auto& target : _targetPaintables)
    LifetimeDisposables.Add(target->Completed.Subscribe([this](bool completed) {
      if (completed) OnTargetCompleted();
    }));
}

void SPaintable::OnTargetCompleted() {
  // Completed can change again after the win is scheduled; the flag keeps a second timer from
  // starting.
  if (_winScheduled) return;
  // An empty reference does not hold the win back; a live target that is not completed does.
  for (const auto& target : _targetPaintables)
    if (target && !target->Completed.Value()) return;
  _winScheduled = true;
  LifetimeDisposables.Add(rx::Timer(_config->Core().winScreenDelay).Subscribe([this] {
    _game->OnLevelCompleted.Execute(true);
  }));
}

void SPaintable::OnInfoRegistered(PaintableInfo& info) {
  paint::PaintableMesh* paintable = info.Paintable();
  if (paintable) {
    paintable->Owner().SetActive(false);
    paintable->Owner().SetActive(true);
  }

  engine::Ref<PaintableInfo> self(&info);
  info.CounterDisposable = rx::EveryFrame().Subscribe([self] {
    if (self) CounterUpdate(*self);
  });
  info.LifetimeDisposables.Add([self] {
    if (self) self->CounterDisposable.Dispose();
  });

  // The cap in PercentageOfTarget yields exactly 100, so this comparison is met at the target; a
  // later fall below it clears Completed.
  if (info.ConsiderForComplete())
    info.LifetimeDisposables.Add(info.PaintedPercentage.Subscribe([self](float value) {
      if (self) self->Completed.SetValue(value >= 100.0f);
    }));

  RoomInfo* room = info.Owner().GetComponentInParent<RoomInfo>();
  // CanPaint and FullPainted are read when this runs, not observed here. Without a room CanPaint
  // alone decides.
  const auto applyVisibility = [self, room = engine::Ref<RoomInfo>(room)] {
    if (!self || !self->Paintable()) return;
    const bool shown = self->CanPaint.Value() || (room && room->FullPainted.Value());
    self->Paintable()->Owner().SetActive(shown);
  };
  if (room)
    AddToBoth(room->ActivateRoom.Subscribe(applyVisibility), info.LifetimeDisposables,
              room->LifetimeDisposables);
  applyVisibility();

  info.LifetimeDisposables.Add(info.ReplaceColor.Subscribe([this, self] {
    if (self) ReplaceColor(*self);
  }));
}

// Adds a PaintReplace holding the current scheme colour and sends a single non-preview hit with
// that component's transform as root. Needs _game, so OnSystemEnable must have resolved it first.
void SPaintable::ReplaceColor(PaintableInfo& info) {
  paint::PaintableMesh* paintable = info.Paintable();
  if (!paintable) return;
  auto& replace =
      paintable->Owner().AddComponent<paint::PaintReplace>(_game->CurrentColorScheme.Value().color);
  paint::CoordinateHit hit;
  hit.preview = false;
  hit.priority = 0;
  hit.pressure = 1.0f;
  hit.root = &replace.GetTransform();
  hit.first_coordinate = {1, 1};
  hit.second_coordinate = {1, 1};
  hit.rotation = math::Quaternion::Identity();
  paint::HitCache().InvokeCoordinateHit(hit);
}

}  // namespace Tidewell::Playkit::Systems
