/*
 * Builds sprites from a checked pixel rectangle and converts that rectangle to texture coordinates
 * and world units. Both Create overloads end in the same checks, and no Sprite is made until they
 * pass. UvRect and WorldSize rely on this when they divide without testing for zero.
 */
#include "render/sprite.h"

#include <stdexcept>
#include <string>

namespace render {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, math::Rect rect,
                                       math::Vector2 pivot, float pixels_per_unit,
                                       math::Vector4 border) {
  if (!texture) throw std::invalid_argument("sprite: no texture");
  const auto w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 || rect.XMax() > w ||
      rect.YMax() > h)
    throw std::invalid_argument("sprite: rect (" + std::to_string(rect.x) + ", " +
                                std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
                                std::to_string(rect.height) + ") is not inside texture '" +
                                texture->Name() + "'");
  // Opposite borders may meet but not overlap: on a rect 100 pixels wide, left 40 and right 60
  // pass, 41 and 60 throw.
  if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 ||
      border.x + border.z > rect.width || border.y + border.w > rect.height)
    throw std::invalid_argument("sprite: the border does not fit the rect");
  // The negated comparison refuses NaN as well as zero and negative values.
  if (!(pixels_per_unit > 0)) throw std::invalid_argument("sprite: pixels per unit must be > 0");
  auto sprite = std::shared_ptr<Sprite>(new Sprite());
  // Has to come before the next line, which moves the texture pointer away.
  sprite->name_ = texture->Name();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixels_per_unit_ = pixels_per_unit;
  sprite->border_ = border;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  if (!texture) throw std::invalid_argument("sprite: no texture");
  const math::Rect whole{0, 0, static_cast<float>(texture->Width()),
                         static_cast<float>(texture->Height())};
  return Create(std::move(texture), whole);
}

math::Rect Sprite::UvRect() const {
  const auto w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
  // In a texture 256 wide, a rect at x 64 and 32 wide gives x 0.25 and width 0.125.
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

math::Vector2 Sprite::WorldSize() const {
  return {rect_.width / pixels_per_unit_, rect_.height / pixels_per_unit_};
}

}  // namespace render
