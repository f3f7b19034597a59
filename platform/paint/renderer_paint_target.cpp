#include "paint/renderer_paint_target.h"

#include <algorithm>

#include "paint/paint_texture.h"
#include "render/material.h"

namespace paint {

void RendererPaintTarget::UploadRegion(const PaintTexture& texture, const TexelRect& region) {
  if (!gpu_ || gpu_->Width() != texture.Width() || gpu_->Height() != texture.Height()) {
    gpu_ = std::make_shared<render::Texture2D>(texture.Width(), texture.Height(),
                                               math::Color32{0, 0, 0, 0}, "PaintTexture");
    // Clamped, so bilinear filtering at the atlas border never wraps to the far side.
    gpu_->SetWrapMode(render::WrapMode::Clamp);
  }
  // Checked on every upload: a template or colour scheme may have swapped the material.
  if (render::Renderer* renderer = renderer_.Get()) {
    if (auto material = renderer->Material();
        material && material->GetTexture(kPaintTextureProperty) != gpu_)
      material->SetTexture(kPaintTextureProperty, gpu_);
  }
  const auto source = texture.Pixels();
  math::Color32* target = gpu_->MutablePixels();
  for (int y = region.y; y < region.y + region.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * texture.Width() + region.x;
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(row), region.width, target + row);
  }
  gpu_->MarkChanged(region.x, region.y, region.width, region.height);
  gpu_->Apply();
}

}  // namespace paint
