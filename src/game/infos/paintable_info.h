// game/infos/paintable_info.h: the info on every object the player is meant to paint. On
// creation it finds the object's paintable mesh (on the object or below it; never the
// info's own object, which the paintables system switches on and off) and its channel
// counters, and points the counters at the mesh's paintable texture. The paintables system
// counts coverage into PaintedPercentage every frame; the rooms system sets CanPaint and asks
// for the final fill through ReplaceColor.
#pragma once

#include <vector>

#include "assets/fields.h"
#include "engine/ref.h"
#include "infosystems/base_info.h"
#include "paint/channel_counter.h"
#include "paint/paintable_mesh.h"
#include "rx/disposable.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Infos {

class PaintableInfo : public Quenby::Common::InfoSystems::BaseInfo<PaintableInfo> {
 public:
  // The share of counted texels (whole per cent) at which the object is complete.
  float TargetPercentage() const { return _targetPercentage; }
  // The object has channel counters: it counts for its room and for winning.
  bool ConsiderForComplete() const { return _considerForComplete; }
  // The paintable mesh: the first on the object or below it; null when there is none.
  paint::PaintableMesh* Paintable() const { return _paintable.Get(); }
  // The counters on the object and below it.
  const std::vector<engine::Ref<paint::ChannelCounter>>& ChannelCounters() const {
    return _channelCounters;
  }

  rx::Disposable CounterDisposable;                     // the per-frame counting
  rx::ReactiveProperty<float> PaintedPercentage{0.0f};  // 0..100 of the target, whole numbers
  rx::ReactiveProperty<bool> Completed{false};
  rx::ReactiveProperty<bool> CanPaint{false};  // the object is in the player's active room
  rx::ReactiveCommand<> ReplaceColor;          // fill the whole surface with the scheme colour

  static void Describe(assets::Fields<PaintableInfo>& f) {
    f.Add("_targetPercentage", &PaintableInfo::_targetPercentage);
  }

 protected:
  void OnInfoCreate() override;

 private:
  float _targetPercentage = 100.0f;
  bool _considerForComplete = false;
  engine::Ref<paint::PaintableMesh> _paintable;
  std::vector<engine::Ref<paint::ChannelCounter>> _channelCounters;
};

}  // namespace Tidewell::Playkit::Infos
