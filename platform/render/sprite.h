// render/sprite.h: a picture cut from a texture: its rectangle in pixels, a pivot, the
// pixels per world unit and a nine-slice border. The UI's images and the game's previews
// (skins, icons) hold sprites; the UI batches them into meshes. Shared as std::shared_ptr.
#pragma once

#include <memory>
#include <string>

#include "math/rect.h"
#include "math/vector2.h"
#include "math/vector4.h"
#include "render/texture.h"

namespace render {

class Sprite {
 public:
  // A sprite of rect (pixels, origin bottom-left) of texture; pivot in fractions of the rect;
  // border = (left, bottom, right, top) in pixels. Throws std::invalid_argument for a missing
  // texture, a rect outside it or borders wider than the rect.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, math::Rect rect,
                                        math::Vector2 pivot = {0.5f, 0.5f},
                                        float pixels_per_unit = 100.0f, math::Vector4 border = {});
  // A sprite of the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
  const math::Rect& GetRect() const { return rect_; }    // pixels
  const math::Vector2& Pivot() const { return pivot_; }  // fractions of the rect
  float PixelsPerUnit() const { return pixels_per_unit_; }
  const math::Vector4& Border() const { return border_; }  // left, bottom, right, top
  bool HasBorder() const {
    return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0;
  }
  // The rect in texture coordinates (0..1).
  math::Rect UvRect() const;
  // The size in world units (rect size / pixels per unit).
  math::Vector2 WorldSize() const;

 private:
  Sprite() = default;
  std::string name_;
  std::shared_ptr<Texture2D> texture_;
  math::Rect rect_;
  math::Vector2 pivot_;
  float pixels_per_unit_ = 100.0f;
  math::Vector4 border_;
};

}  // namespace render
