// paint/channel_counter.h: the component that counts a paintable texture: how many texels
// belong to the surface and how many of them exceed a threshold in the r, g, b or a channel.
// The counts are kept up to date by the texture as texels change, so reading them costs the
// same at any texture size. SumTotal and SumCount add them up over a list of counters.
// Owned by platform/paint; coverage code sets the monitored texture and reads the counts.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "paint/channel_tally.h"
#include "paint/paintable_texture.h"

namespace paint {

class ChannelCounter : public engine::Component {
 public:
  explicit ChannelCounter(ChannelThresholds thresholds = {}) : thresholds_(thresholds) {}
  ~ChannelCounter() override;

  // The texture counted, or null (then every count is 0).
  PaintableTexture* MonitoredTexture() const { return texture_.Get(); }
  // Starts counting `texture` (null stops); the counts are taken once now.
  void SetMonitoredTexture(PaintableTexture* texture);
  const ChannelThresholds& Thresholds() const { return thresholds_; }
  // New thresholds; the counts are taken again.
  void SetThresholds(ChannelThresholds thresholds);

  // Surface texels of the monitored texture (all its texels before a paintable mesh baked).
  std::int64_t Total() const;
  // Surface texels whose channel exceeds its threshold.
  std::int64_t Count(Channel channel) const;

 private:
  void Untrack();

  ChannelThresholds thresholds_;
  engine::Ref<PaintableTexture> texture_;
  std::shared_ptr<const ChannelTally> tally_;
};

// Total() summed over counters (pointers or handles; null ones add nothing).
template <class Counters>
std::int64_t SumTotal(const Counters& counters) {
  std::int64_t sum = 0;
  for (const auto& counter : counters)
    if (counter) sum += counter->Total();
  return sum;
}

// Count(channel) summed over counters (pointers or handles; null ones add nothing).
template <class Counters>
std::int64_t SumCount(const Counters& counters, Channel channel) {
  std::int64_t sum = 0;
  for (const auto& counter : counters)
    if (counter) sum += counter->Count(channel);
  return sum;
}

}  // namespace paint
