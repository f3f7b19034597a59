#include "paint/channel_tally.h"

#include <algorithm>
#include <array>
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

namespace {

// Per channel, how many of `count` texels pass their cut. Sixteen channel bytes (four texels)
// at a time into byte counters, with a fixed inner count so the loop becomes vector compares;
// the byte counters are emptied before they can overflow. Lane j counts channel j % 4.
std::array<std::int64_t, 4> Passing(const math::Color32* texels, std::size_t count,
                                    const std::array<int, 4>& cuts) {
  static_assert(sizeof(math::Color32) == 4);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(texels);
  std::uint8_t cut[16];
  for (int j = 0; j < 16; ++j) cut[j] = static_cast<std::uint8_t>(cuts[j & 3]);
  std::array<std::int64_t, 4> passing{};
  const std::size_t total = count * 4, whole = total / 16 * 16;
  for (std::size_t b = 0; b < whole;) {
    const std::size_t end = std::min(whole, b + 255 * 16);
    std::uint8_t lanes[16] = {};
    for (; b < end; b += 16)
      for (int j = 0; j < 16; ++j) lanes[j] += bytes[b + j] > cut[j];
    for (int j = 0; j < 16; ++j) passing[j & 3] += lanes[j];
  }
  for (std::size_t b = whole; b < total; ++b) passing[b & 3] += bytes[b] > cut[b & 3];
  return passing;
}

}  // namespace

void ChannelTally::ChangeMany(const math::Color32* old, const math::Color32* now,
                              std::size_t count) {
  const auto before = Passing(old, count, cuts_), after = Passing(now, count, cuts_);
  for (int c = 0; c < 4; ++c) counts_[c] += after[c] - before[c];
}

void ChannelTally::ChangeManyTo(const math::Color32* old, std::size_t count, math::Color32 now) {
  // The new value passes or fails the same way for all of them; only the old ones vary.
  const auto before = Passing(old, count, cuts_);
  const std::uint8_t n[4] = {now.r, now.g, now.b, now.a};
  for (int c = 0; c < 4; ++c)
    counts_[c] += (n[c] > cuts_[c] ? static_cast<std::int64_t>(count) : 0) - before[c];
}

}  // namespace paint
