// ui/image.h: an image: a sprite (or plain colour without one) stretched over its rectangle,
// sliced in nine so that the sprite's borders keep their size (panels, buttons; one sprite
// pixel is one canvas unit at 100 pixels per unit), or filled horizontally from the left or
// right edge by a fill amount (progress bars).
// Screens put images in their templates and set sprite, colour and fill.
#pragma once

#include <memory>

#include "render/sprite.h"
#include "ui/graphic.h"

namespace ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal };
enum class FillOrigin { Left, Right };  // where a horizontal fill starts

class Image : public Graphic {
 public:
  const std::shared_ptr<render::Sprite>& Sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<render::Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fill_method_; }
  void SetFillMethod(FillMethod method) { fill_method_ = method; }
  FillOrigin GetFillOrigin() const { return fill_origin_; }
  void SetFillOrigin(FillOrigin origin) { fill_origin_ = origin; }
  float FillAmount() const { return fill_amount_; }  // 0..1, used when filled
  void SetFillAmount(float amount) { fill_amount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
  // Sets the size delta to the sprite's size in pixels (nothing without a sprite).
  void SetNativeSize();

  std::shared_ptr<render::Texture> MainTexture() const override;
  void PopulateMesh(QuadBuilder& vh) override;

 private:
  std::shared_ptr<render::Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fill_method_ = FillMethod::Horizontal;
  FillOrigin fill_origin_ = FillOrigin::Left;
  float fill_amount_ = 1.0f;
};

}  // namespace ui
