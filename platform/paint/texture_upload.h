// paint/texture_upload.h: the seam between a paint texture and its copy on the GPU. A target
// that writes into the renderer's texture implements TextureUploadTarget; the paintable-
// texture component calls FlushDirtyRegions once per frame, after painting and before
// drawing, so only the tiles that changed travel to the GPU.
#pragma once

#include <cstdint>

#include "paint/dirty_regions.h"

namespace paint {

class PaintTexture;

class TextureUploadTarget {
 public:
  virtual ~TextureUploadTarget() = default;
  // Copies one region of `texture` (its size may have changed since the last call; a region
  // that covers the whole texture follows every size change). The region's rows start at
  // texture.Pixels()[region.y * texture.Width() + region.x], one texture width apart.
  virtual void UploadRegion(const PaintTexture& texture, const TexelRect& region) = 0;
};

// Sends every dirty region of `texture` to `target`, then clears them. Returns the number of
// texels sent.
std::int64_t FlushDirtyRegions(PaintTexture& texture, TextureUploadTarget& target);

}  // namespace paint
