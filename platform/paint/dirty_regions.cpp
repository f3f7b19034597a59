/*
 * Keeps one byte per tile plus a flag for the whole grid, so Regions and Clear return at once when
 * nothing is marked. Resize must come before Mark, since it allocates the grid.
 */
#include "paint/dirty_regions.h"

#include <algorithm>

namespace paint {

void DirtyRegions::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  // Rounds up so that a partial tile at the edge gets its own cell: width 100 gives 131 / 32 = 4
  // tiles.
  tiles_x_ = (width + kTileSize - 1) / kTileSize;
  tiles_y_ = (height + kTileSize - 1) / kTileSize;
  tiles_.assign(static_cast<std::size_t>(tiles_x_) * tiles_y_, 0);
  any_ = false;
}

void DirtyRegions::MarkAll() {
  std::fill(tiles_.begin(), tiles_.end(), 1);
  any_ = !tiles_.empty();
}

std::vector<TexelRect> DirtyRegions::Regions() const {
  std::vector<TexelRect> out;
  if (!any_) return out;
  for (int ty = 0; ty < tiles_y_; ++ty) {
    const std::uint8_t* row = &tiles_[static_cast<std::size_t>(ty) * tiles_x_];
    for (int tx = 0; tx < tiles_x_;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      const int first = tx;
      while (tx < tiles_x_ && row[tx]) ++tx;
      const int x = first * kTileSize;
      const int y = ty * kTileSize;
      // At width 100, a run of tiles 2 and 3 gives x = 64 and width min(128, 100) - 64 = 36.
      out.push_back(
          {x, y, std::min(tx * kTileSize, width_) - x, std::min(y + kTileSize, height_) - y});
    }
  }
  return out;
}

void DirtyRegions::Clear() {
  if (!any_) return;
  std::fill(tiles_.begin(), tiles_.end(), 0);
  any_ = false;
}

}  // namespace paint
