// paint/paint_texture.h: the CPU side of a paint texture: width x height RGBA8 texels, rows
// bottom to top, an optional surface mask saying which texels belong to the painted surface,
// the channel tallies of its counters and the regions changed since the last upload.
// Owned by platform/paint: the paintable-texture component holds one; decals, replace fills
// and tests write it; channel counters read its tallies; the upload step reads and clears its
// dirty regions. Main thread only.
//
// Every write goes through Store, which skips unchanged texels, marks the texel's tile dirty
// and updates each tally by the texel's old and new value, so counts never need a rescan.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "math/color.h"
#include "math/color32.h"
#include "paint/channel_tally.h"
#include "paint/dirty_regions.h"

namespace paint {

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
  // Mixes `colour` into texel (x, y) by coverage (0 keeps the texel, 255 replaces it).
  // x and y must lie inside the texture (callers iterate a texel map of the same size).
  bool Blend(int x, int y, math::Color32 colour, std::uint8_t coverage) {
    const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    const math::Color32 old = pixels_[i];
    return Store(i, x, y, old, coverage == 255 ? colour : Mix(old, colour, coverage));
  }
  // Mixes `colour` into every texel by strength (clamped to 0..1). Returns texels changed.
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

  int width_ = 0;
  int height_ = 0;
  std::vector<math::Color32> pixels_;
  std::shared_ptr<const std::vector<std::uint8_t>> mask_;
  std::vector<std::shared_ptr<ChannelTally>> tallies_;
  DirtyRegions dirty_;
};

}  // namespace paint
