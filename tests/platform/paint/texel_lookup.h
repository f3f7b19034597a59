// Test support: finding a texel's baked surface point, and counting a texture the slow way.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "paint/channel_tally.h"
#include "paint/paint_texture.h"
#include "paint/texel_map.h"

namespace paint_test {

// Spreads the map's list of texels over a dense grid, so that a test can ask for a texel by its
// coordinates. The texels are copied, so pointers returned by At stay valid for as long as the
// lookup lives, even if the map is gone.
class TexelLookup {
 public:
  explicit TexelLookup(const paint::TexelMap& map)
      : width_(map.Width()),
        texels_(map.Texels().begin(), map.Texels().end()),
        slots_(static_cast<std::size_t>(map.Width()) * map.Height(), -1) {
    for (std::size_t i = 0; i < texels_.size(); ++i)
      slots_[static_cast<std::size_t>(texels_[i].y) * width_ + texels_[i].x] =
          static_cast<std::int64_t>(i);
  }
  // The mapped texel at (x, y), or null for an unmapped one.
  const paint::MappedTexel* At(int x, int y) const {
    // There is no range check: x and y must lie within the map's size, or the index reads another
    // row or past the end.
    const std::int64_t slot = slots_[static_cast<std::size_t>(y) * width_ + x];
    return slot < 0 ? nullptr : &texels_[static_cast<std::size_t>(slot)];
  }

 private:
  int width_;
  std::vector<paint::MappedTexel> texels_;
  // Index into texels_ for each position, row by row, with -1 where nothing is mapped; hence the
  // signed type.
  std::vector<std::int64_t> slots_;
};

struct BruteCounts {
  std::int64_t total = 0;
  std::array<std::int64_t, 4> channels{};
};

// The reference the incremental tallies are held to. A channel counts when its value over 255 is
// strictly above the threshold: with 0.5, a value of 127 (0.498) does not count and 128 (0.502)
// does.
inline BruteCounts CountSlowly(const paint::PaintTexture& texture,
                               paint::ChannelThresholds thresholds) {
  const float cut[4] = {thresholds.r, thresholds.g, thresholds.b, thresholds.a};
  BruteCounts out;
  const auto pixels = texture.Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // An uncounted texel is left out of the total as well as of the channels.
    if (!texture.IsCounted(i)) continue;
    ++out.total;
    const std::uint8_t v[4] = {pixels[i].r, pixels[i].g, pixels[i].b, pixels[i].a};
    for (int c = 0; c < 4; ++c) out.channels[c] += v[c] / 255.0f > cut[c];
  }
  return out;
}

// Whether each tally's counts equal a recount of the texture with its thresholds.
inline ::testing::AssertionResult CountsMatchARecount(
    const paint::PaintTexture& texture,
    const std::vector<std::shared_ptr<const paint::ChannelTally>>& tallies) {
  // Ends at the first mismatch. The recount is made anew for each tally because each has its own
  // thresholds, and the cast from c needs the Channel values to run from 0 to 3 in the order r, g,
  // b, a.
  for (std::size_t k = 0; k < tallies.size(); ++k) {
    const auto slow = CountSlowly(texture, tallies[k]->Thresholds());
    if (tallies[k]->Total() != slow.total)
      return ::testing::AssertionFailure()
             << "tally " << k << ": total " << tallies[k]->Total() << ", recounted " << slow.total;
    for (int c = 0; c < 4; ++c)
      if (tallies[k]->Count(static_cast<paint::Channel>(c)) != slow.channels[c])
        return ::testing::AssertionFailure() << "tally " << k << ", channel " << c << ": "
                                             << tallies[k]->Count(static_cast<paint::Channel>(c))
                                             << ", recounted " << slow.channels[c];
  }
  return ::testing::AssertionSuccess();
}

}  // namespace paint_test
