// paint/dirty_regions.h: which parts of a paint texture changed since its last upload, kept
// as a grid of 32 x 32 texel tiles. Owned by platform/paint; the paint texture marks texels
// as it writes them and the upload step reads the regions and clears them.
#pragma once

#include <cstdint>
#include <vector>

namespace paint {

class PaintTexture;

// A rectangle of texels; (x, y) is its lower-left texel.
struct TexelRect {
  int x = 0;       // first column
  int y = 0;       // first row
  int width = 0;   // columns
  int height = 0;  // rows

  std::int64_t Area() const { return static_cast<std::int64_t>(width) * height; }
  friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

class DirtyRegions {
 public:
  static constexpr int kTileShift = 5;
  static constexpr int kTileSize = 1 << kTileShift;  // texels per tile side

  // Forgets every mark and covers a width x height texture.
  void Resize(int width, int height);
  // Marks the tile that holds texel (x, y); x and y must lie inside the texture.
  void Mark(int x, int y) {
    tiles_[static_cast<std::size_t>(y >> kTileShift) * tiles_x_ + (x >> kTileShift)] = 1;
    any_ = true;
  }
  // Marks the whole texture.
  void MarkAll();
  // True when anything is marked.
  bool Any() const { return any_; }
  // The marked tiles as rectangles: runs of neighbouring tiles along each row of tiles,
  // clipped to the texture, bottom row first.
  std::vector<TexelRect> Regions() const;
  // Forgets every mark.
  void Clear();

 private:
  friend class PaintTexture;  // marks many texels at once
  int width_ = 0;
  int height_ = 0;
  int tiles_x_ = 0;
  int tiles_y_ = 0;
  bool any_ = false;
  std::vector<std::uint8_t> tiles_;
};

}  // namespace paint
