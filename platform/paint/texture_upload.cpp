/*
 * Passes each dirty region to the target and adds up the texels.
 */
#include "paint/texture_upload.h"

#include "paint/paint_texture.h"

namespace paint {

std::int64_t FlushDirtyRegions(PaintTexture& texture, TextureUploadTarget& target) {
  if (!texture.Dirty().Any()) return 0;
  std::int64_t sent = 0;
  for (const TexelRect& region : texture.Dirty().Regions()) {
    target.UploadRegion(texture, region);
    sent += region.Area();
  }
  // Cleared last, so an upload that throws leaves the regions dirty.
  texture.ClearDirty();
  return sent;
}

}  // namespace paint
