// paint/paint_texture.h: the CPU side of a paint texture: width x height RGBA8 texels, rows
// bottom to top, an optional surface mask saying which texels belong to the painted surface,
// the channel tallies of its counters and the regions changed since the last upload.
// Owned by platform/paint: the paintable-texture component holds one; decals, replace fills
// and tests write it; channel counters read its tallies; the upload step reads and clears its
// dirty regions. Main thread only.
//
// Every write skips unchanged texels, marks the texel's tile dirty and updates each tally by
// the texel's old and new value, so counts never need a rescan.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "math/color.h"
#include "math/color32.h"
#include "paint/channel_tally.h"
#include "paint/dirty_regions.h"

namespace paint {

static_assert(std::endian::native == std::endian::little, "texel bits are r in the low byte");

// Neighbouring texels of one row that a stamp covers fully: columns [x, x + count) of row y.
struct TexelRun {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t count = 0;
};

// A texel that a stamp covers by some amount.
struct TexelCoverage {
  std::uint32_t x = 0;         // column
  std::uint32_t y = 0;         // row
  std::uint32_t coverage = 0;  // 1..255 of 255
};

class PaintTexture {
 public:
  static constexpr int kMaxSize = 8192;  // texels per side

  // Throws std::invalid_argument unless 1 <= width, height <= kMaxSize.
  PaintTexture(int width, int height, math::Color32 initial);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t TexelCount() const { return pixels_.size(); }
  // All texels, row by row from the bottom row.
  std::span<const math::Color32> Pixels() const { return pixels_; }
  // One texel; throws std::out_of_range outside the texture.
  math::Color32 Texel(int x, int y) const;

  // Every texel to `initial` at a new size (same checks as the constructor). A surface mask of
  // another size is dropped; tallies are recounted; the whole texture becomes dirty.
  void Reset(int width, int height, math::Color32 initial);

  // Writes one texel; throws std::out_of_range outside the texture. True when it changed.
  bool SetTexel(int x, int y, math::Color32 value);
  // Lays `colour` over texel (x, y) by coverage (0 keeps the texel, 255 replaces it; see
  // Lay). x and y must lie inside the texture (callers iterate a texel map of the same size).
  bool Blend(int x, int y, math::Color32 colour, std::uint8_t coverage) {
    const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    const math::Color32 old = pixels_[i];
    return Store(i, x, y, old, coverage == 255 ? colour : Lay(old, colour, coverage));
  }
  // Blend at full coverage for each texel of the `full` runs and at its coverage for each of
  // `partial` (all inside the texture, none twice), with the tallies' changes summed over the
  // lists before they are applied. Returns texels changed.
  std::int64_t BlendTexels(std::span<const TexelRun> full, std::span<const TexelCoverage> partial,
                           math::Color32 colour);
  // Lays `colour` over every texel by strength (clamped to 0..1). Returns texels changed.
  std::int64_t Fill(math::Color colour, float strength = 1.0f);

  // Which texels count (non-zero) for the tallies; null counts every texel. Throws
  // std::invalid_argument when its size differs from the texel count. Tallies are recounted.
  void SetSurfaceMask(std::shared_ptr<const std::vector<std::uint8_t>> mask);
  const std::shared_ptr<const std::vector<std::uint8_t>>& SurfaceMask() const { return mask_; }
  // True when texel index i counts for the tallies.
  bool IsCounted(std::size_t i) const { return !mask_ || (*mask_)[i] != 0; }

  // A new tally, counted now and kept up to date from here on, until Untrack.
  std::shared_ptr<const ChannelTally> Track(ChannelThresholds thresholds);
  void Untrack(const ChannelTally* tally);

  // Regions changed since the last ClearDirty; see DirtyRegions.
  const DirtyRegions& Dirty() const { return dirty_; }
  void ClearDirty() { dirty_.Clear(); }

  // `colour` laid over `under` by coverage: alpha goes from under's towards colour's by
  // coverage / 255 (as Mix), and the colour channels are mixed weighted by alpha, so paint
  // over a transparent texel keeps its own colour at any coverage (a soft edge on clear paint
  // is the paint colour, fading; never darkened towards the clear texel's black). Between
  // texels of equal alpha it is Mix; where both are clear the colour channels stay. Coverage 0
  // keeps the texel.
  static math::Color32 Lay(math::Color32 under, math::Color32 colour, std::uint8_t coverage) {
    return std::bit_cast<math::Color32>(
        LayBits(std::bit_cast<std::uint32_t>(under), colour, static_cast<float>(coverage)));
  }
  // Lay on the texel's bits (r in the low byte), without branches, so that a loop over many
  // texels becomes vector code.
  static std::uint32_t LayBits(std::uint32_t under, math::Color32 colour, float coverage) {
    const float k = coverage * (1.0f / 255.0f);
    const float under_weight = static_cast<float>(under >> 24) * (1.0f - k);
    const float colour_weight = static_cast<float>(colour.a) * k;
    const float alpha = under_weight + colour_weight;  // 0..255
    // The colour's share of the colour channels; the tiny term only keeps 0 / 0 away.
    const float w = colour_weight / (alpha + 1e-20f);
    const auto channel = [&](int shift, std::uint8_t c) {
      const float u = static_cast<float>((under >> shift) & 255u);
      return static_cast<std::uint32_t>(u + (static_cast<float>(c) - u) * w + 0.5f) << shift;
    };
    return channel(0, colour.r) | channel(8, colour.g) | channel(16, colour.b) |
           static_cast<std::uint32_t>(alpha + 0.5f) << 24;
  }
  // a + (b - a) * coverage / 255 per channel, rounded to nearest.
  static math::Color32 Mix(math::Color32 a, math::Color32 b, std::uint8_t coverage) {
    const int k = coverage;
    const int rest = 255 - k;
    return {static_cast<std::uint8_t>((a.r * rest + b.r * k + 127) / 255),
            static_cast<std::uint8_t>((a.g * rest + b.g * k + 127) / 255),
            static_cast<std::uint8_t>((a.b * rest + b.b * k + 127) / 255),
            static_cast<std::uint8_t>((a.a * rest + b.a * k + 127) / 255)};
  }

 private:
  bool Store(std::size_t i, int x, int y, math::Color32 old, math::Color32 now) {
    if (old == now) return false;
    pixels_[i] = now;
    dirty_.Mark(x, y);
    if (IsCounted(i))
      for (const auto& tally : tallies_) tally->Change(old, now);
    return true;
  }
  void Recount(ChannelTally& tally) const;
  // Lays the colour over a run; keeps each texel's old value (or the colour, for one that
  // is not counted) in `olds` for the tallies. Returns texels changed.
  std::size_t LayRun(const TexelRun& run, math::Color32 colour, math::Color32* olds);

  int width_ = 0;
  int height_ = 0;
  std::vector<math::Color32> pixels_;
  std::shared_ptr<const std::vector<std::uint8_t>> mask_;
  std::vector<std::shared_ptr<ChannelTally>> tallies_;
  DirtyRegions dirty_;
  // Old and new values of the counted texels a BlendTexels call changed (kept for reuse).
  std::vector<math::Color32> changed_old_;
  std::vector<math::Color32> changed_new_;
};

}  // namespace paint
