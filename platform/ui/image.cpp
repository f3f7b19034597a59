/*
 * Builds an image's geometry in one of three ways: a single stretched quad, up to nine quads
 * around the sprite's borders, or a quad cut down horizontally to the fill amount. A sliced image
 * whose sprite is missing or has no border falls through to the single quad. Without a sprite the
 * quad spans the full uv range and samples the base class's texture.
 */
#include "ui/image.h"

#include "render/texture.h"
#include "ui/rect_layout.h"

namespace ui {

std::shared_ptr<render::Texture> Image::MainTexture() const {
  if (sprite_ && sprite_->GetTexture()) return sprite_->GetTexture();
  return Graphic::MainTexture();
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  Rect().SetSizeDelta(sprite_->GetRect().Size());
}

namespace {
// Nine quads: the corners keep the border's size, the edges and the middle stretch.
void AddSliced(QuadBuilder& vh, const math::Rect& rect, const render::Sprite& sprite,
               math::Color32 color) {
  const math::Vector4 b = sprite.Border();  // left, bottom, right, top in sprite pixels
  const math::Rect uv = sprite.UvRect();
  const math::Rect px = sprite.GetRect();
  // Canvas units per sprite pixel: 200 pixels per unit gives 0.5, so a 20 pixel border becomes 10
  // units wide.
  const float units = 100.0f / sprite.PixelsPerUnit();
  // Borders shrink together when the rectangle is smaller than both of them.
  float sx = 1, sy = 1;
  // Left and right borders of 30 units each in a rectangle 40 wide give sx = 40 / 60, so each
  // shrinks to 20 and no width is left for the middle column.
  if ((b.x + b.z) * units > rect.width && b.x + b.z > 0) sx = rect.width / ((b.x + b.z) * units);
  if ((b.y + b.w) * units > rect.height && b.y + b.w > 0) sy = rect.height / ((b.y + b.w) * units);
  const float xs[4] = {rect.XMin(), rect.XMin() + b.x * units * sx, rect.XMax() - b.z * units * sx,
                       rect.XMax()};
  const float ys[4] = {rect.YMin(), rect.YMin() + b.y * units * sy, rect.YMax() - b.w * units * sy,
                       rect.YMax()};
  const float us[4] = {uv.x, uv.x + uv.width * b.x / px.width,
                       uv.x + uv.width * (1 - b.z / px.width), uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + uv.height * b.y / px.height,
                       uv.y + uv.height * (1 - b.w / px.height), uv.y + uv.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips cells without area, such as those of an absent border or a squeezed-out middle.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      vh.AddQuad(math::Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                 math::Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color);
    }
}
}  // namespace

void Image::PopulateMesh(QuadBuilder& vh) {
  vh.Clear();
  if (type_ == ImageType::Sliced && sprite_ && sprite_->HasBorder()) {
    AddSliced(vh, GetRect(Rect()), *sprite_, math::Color32::FromColor(Color()));
    return;
  }
  math::Rect rect = GetRect(Rect());
  math::Rect uv = sprite_ ? sprite_->UvRect() : math::Rect{0, 0, 1, 1};
  if (type_ == ImageType::Filled) {
    if (fill_amount_ <= 0) return;
    const float kept = fill_amount_;
    // Position and uv move by the same fraction, so the sprite is cropped and not squeezed. An
    // amount of 0.25 on a 200 wide rectangle starts 150 in and is 50 wide. The offset needs the
    // full width, so it comes before the widths are scaled.
    if (fill_origin_ == FillOrigin::Right) {
      rect.x += rect.width * (1 - kept);
      uv.x += uv.width * (1 - kept);
    }
    rect.width *= kept;
    uv.width *= kept;
  }
  vh.AddQuad(rect, uv, math::Color32::FromColor(Color()));
}

}  // namespace ui
