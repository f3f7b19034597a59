/*
 * Wraps a PaintTexture as a component and passes its changed regions to an upload target after
 * each frame. Changing the size, the initial colour or clearing all go through Reset, which marks
 * the whole texture for upload.
 */
#include "paint/paintable_texture.h"

#include "engine/scene_object.h"
#include "math/color32.h"
#include "paint/renderer_paint_target.h"
#include "render/renderer.h"

namespace paint {

PaintableTexture::PaintableTexture(int width, int height, math::Color initial)
    : initial_(initial), texture_(width, height, math::Color32::FromColor(initial)) {}

void PaintableTexture::SetSize(int width, int height) {
  texture_.Reset(width, height, math::Color32::FromColor(initial_));
}

void PaintableTexture::SetInitialColor(math::Color initial) {
  initial_ = initial;
  Clear();
}

void PaintableTexture::Clear() {
  // The size stays the same, so Reset keeps the surface mask and the mesh needs no new bake.
  texture_.Reset(texture_.Width(), texture_.Height(), math::Color32::FromColor(initial_));
}

std::int64_t PaintableTexture::FlushUploads() {
  return target_ ? FlushDirtyRegions(texture_, *target_) : 0;
}

void PaintableTexture::TargetRenderer() {
  // A target already set is kept, so activation does not replace it.
  if (target_) return;
  if (auto* renderer = GetComponent<render::Renderer>())
    target_ = std::make_shared<RendererPaintTarget>(*renderer);
}

void PaintableTexture::OnCreate() {
  TargetRenderer();
}

void PaintableTexture::OnActivate() {
  TargetRenderer();
}

void PaintableTexture::OnAfterFrame() {
  FlushUploads();
}

}  // namespace paint
