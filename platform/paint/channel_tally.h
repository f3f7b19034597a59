// paint/channel_tally.h: running counts of a paint texture's texels: how many are counted at
// all and how many pass a threshold in each of the r, g, b and a channels. Owned by
// platform/paint; the paint texture keeps each tally up to date as it writes texels, so
// reading one costs the same at any texture size. Channel counters read them.
#pragma once

#include <array>
#include <cstdint>

#include "math/color32.h"

namespace paint {

enum class Channel { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

// Per channel, the value (0..1) a texel must exceed to count; clamped into 0..1, so a
// threshold of 1 is never exceeded and 0 is exceeded by every non-zero value.
struct ChannelThresholds {
  float r = 0.5f;  // red
  float g = 0.5f;  // green
  float b = 0.5f;  // blue
  float a = 0.5f;  // alpha
};

class PaintTexture;

class ChannelTally {
 public:
  explicit ChannelTally(ChannelThresholds thresholds);

  const ChannelThresholds& Thresholds() const { return thresholds_; }
  // Texels counted: the texture's surface texels (all texels when it has no surface mask).
  std::int64_t Total() const { return total_; }
  // Counted texels whose channel exceeds its threshold.
  std::int64_t Count(Channel channel) const { return counts_[static_cast<int>(channel)]; }
  // True when an 8-bit channel value exceeds the channel's threshold.
  bool Passes(Channel channel, std::uint8_t value) const {
    return value > cuts_[static_cast<int>(channel)];
  }

 private:
  friend class PaintTexture;
  void Reset() {
    total_ = 0;
    counts_ = {};
  }
  void Add(math::Color32 t) {
    ++total_;
    counts_[0] += t.r > cuts_[0];
    counts_[1] += t.g > cuts_[1];
    counts_[2] += t.b > cuts_[2];
    counts_[3] += t.a > cuts_[3];
  }
  void Change(math::Color32 old, math::Color32 now) {
    counts_[0] += static_cast<int>(now.r > cuts_[0]) - static_cast<int>(old.r > cuts_[0]);
    counts_[1] += static_cast<int>(now.g > cuts_[1]) - static_cast<int>(old.g > cuts_[1]);
    counts_[2] += static_cast<int>(now.b > cuts_[2]) - static_cast<int>(old.b > cuts_[2]);
    counts_[3] += static_cast<int>(now.a > cuts_[3]) - static_cast<int>(old.a > cuts_[3]);
  }
  // Change for each pair old[i] -> now[i], summed before it reaches the counts.
  void ChangeMany(const math::Color32* old, const math::Color32* now, std::size_t count);
  // Change for each old[i] -> now.
  void ChangeManyTo(const math::Color32* old, std::size_t count, math::Color32 now);

  ChannelThresholds thresholds_;
  std::array<int, 4> cuts_{};  // a byte passes when it is greater than its cut
  std::int64_t total_ = 0;
  std::array<std::int64_t, 4> counts_{};
};

}  // namespace paint
