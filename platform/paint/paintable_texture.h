// paint/paintable_texture.h: the component that gives a scene object its paint texture: a
// size, RGBA8 texels and an initial colour. It sits next to the paintable mesh that paints it;
// channel counters watch it. Once per frame, after painting and before drawing, it sends the
// regions changed since the last frame to its upload target. Unless given another target, it
// takes a RendererPaintTarget for the renderer on its object when it is created or activated,
// so the object's "Paintable" material draws the paint. Owned by platform/paint; set up by
// templates and level code.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/behaviour.h"
#include "math/color.h"
#include "paint/paint_texture.h"
#include "paint/texture_upload.h"

namespace paint {

class PaintableTexture : public engine::Behaviour {
 public:
  // Throws std::invalid_argument for a size outside 1..PaintTexture::kMaxSize.
  explicit PaintableTexture(int width = 256, int height = 256,
                            math::Color initial = math::Color::kClear);

  int Width() const { return texture_.Width(); }
  int Height() const { return texture_.Height(); }
  math::Color InitialColor() const { return initial_; }
  // A new size, every texel back to the initial colour (same checks as the constructor). The
  // paintable mesh bakes its map again before it paints next.
  void SetSize(int width, int height);
  // A new initial colour; every texel takes it.
  void SetInitialColor(math::Color initial);
  // Every texel back to the initial colour.
  void Clear();

  PaintTexture& Texture() { return texture_; }
  const PaintTexture& Texture() const { return texture_; }

  // Where changed regions go each frame; null keeps them marked (until a renderer is found).
  void SetUploadTarget(std::shared_ptr<TextureUploadTarget> target) { target_ = std::move(target); }
  const std::shared_ptr<TextureUploadTarget>& UploadTarget() const { return target_; }
  // Sends the changed regions to the upload target now; returns the texels sent.
  std::int64_t FlushUploads();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnAfterFrame() override;

 private:
  void TargetRenderer();  // a RendererPaintTarget for this object's renderer, if none yet

  math::Color initial_;
  PaintTexture texture_;
  std::shared_ptr<TextureUploadTarget> target_;
};

}  // namespace paint
