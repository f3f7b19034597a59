#include "paint/renderer_paint_target.h"

#include "paint/paint_texture.h"
#include "render/material.h"

namespace paint {

math::Color32 RendererPaintTarget::Premultiplied(math::Color32 c) {
  const auto times_alpha = [&](std::uint8_t v) {
    return static_cast<std::uint8_t>((v * c.a + 127) / 255);
  };
  return {times_alpha(c.r), times_alpha(c.g), times_alpha(c.b), c.a};
}

void RendererPaintTarget::UploadRegion(const PaintTexture& texture, const TexelRect& region) {
  if (!gpu_ || gpu_->Width() != texture.Width() || gpu_->Height() != texture.Height()) {
    gpu_ = std::make_shared<render::Texture2D>(texture.Width(), texture.Height(),
                                               math::Color32{0, 0, 0, 0}, "PaintTexture");
    // Filtered, so decal edges and island borders read smooth; clamped, so filtering at the
    // atlas border never wraps to the far side.
    gpu_->SetFilterMode(render::FilterMode::Bilinear);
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
    for (int x = 0; x < region.width; ++x) target[row + x] = Premultiplied(source[row + x]);
  }
  gpu_->MarkChanged(region.x, region.y, region.width, region.height);
  gpu_->Apply();
}

}  // namespace paint
