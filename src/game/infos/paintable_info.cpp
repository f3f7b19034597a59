#include "game/infos/paintable_info.h"

#include "engine/scene_object.h"
#include "paint/paintable_texture.h"

namespace Tidewell::Playkit::Infos {

void PaintableInfo::OnInfoCreate() {
  // Inactive parts count too: the paintables system hides the mesh of rooms not yet reached.
  _paintable = Owner().GetComponentInChildren<paint::PaintableMesh>(true);
  _channelCounters.clear();
  for (auto* counter : Owner().GetComponentsInChildren<paint::ChannelCounter>(true))
    _channelCounters.emplace_back(counter);
  _considerForComplete = !_channelCounters.empty();
  paint::PaintableTexture* texture =
      _paintable ? _paintable->GetComponent<paint::PaintableTexture>() : nullptr;
  for (const auto& counter : _channelCounters) counter->SetMonitoredTexture(texture);
}

}  // namespace Tidewell::Playkit::Infos
