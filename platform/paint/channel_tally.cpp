#include "paint/channel_tally.h"

#include <cmath>

#include "math/scalar.h"

namespace paint {

namespace {

// value / 255 > t holds for a whole byte value exactly when value > floor(255 t).
int CutOf(float threshold) {
  const float t = std::isnan(threshold) ? 0.5f : math::Clamp01(threshold);
  return static_cast<int>(std::floor(t * 255.0f));
}

}  // namespace

ChannelTally::ChannelTally(ChannelThresholds thresholds) : thresholds_(thresholds) {
  cuts_ = {CutOf(thresholds.r), CutOf(thresholds.g), CutOf(thresholds.b), CutOf(thresholds.a)};
}

}  // namespace paint
