// paint/renderer_paint_target.h: the upload target that puts a paint texture on the screen.
// It keeps a renderer texture of the paint texture's size, copies each changed region into
// it with its colour premultiplied by alpha (the renderer then sends only the changed area to
// the GPU, and bilinear filtering of soft paint edges fades them rather than darkening them)
// and binds it as the paint layer ("_PaintTex") of its renderer's own material, which the
// "Paintable" shader draws over the base colour through the mesh's second UV set. Owned by
// platform/paint; the paintable-texture component makes one for the renderer on its object.
#pragma once

#include <memory>

#include "engine/ref.h"
#include "paint/texture_upload.h"
#include "render/renderer.h"
#include "render/texture.h"

namespace paint {

class RendererPaintTarget final : public TextureUploadTarget {
 public:
  static constexpr const char* kPaintTextureProperty = "_PaintTex";

  explicit RendererPaintTarget(render::Renderer& renderer) : renderer_(&renderer) {}

  // The renderer texture, or null before the first upload.
  const std::shared_ptr<render::Texture2D>& GpuTexture() const { return gpu_; }

  // Copies the region into the renderer texture (a new one when the size changed), colour
  // premultiplied, and makes sure the renderer's material samples it.
  void UploadRegion(const PaintTexture& texture, const TexelRect& region) override;

  // A texel as the renderer texture holds it: colour times alpha, rounded.
  static math::Color32 Premultiplied(math::Color32 texel);

 private:
  engine::Ref<render::Renderer> renderer_;
  std::shared_ptr<render::Texture2D> gpu_;
};

}  // namespace paint
