/*
 * Copies the values a template gave a paintable texture or paint decal into the paint component it
 * derives from. Describe binds each template key to a member, and Apply hands those members to the
 * base class's setters. A refused size or a shape that cannot be opened is logged with the
 * component's name, and Apply carries on with the rest.
 */
#include "authoring/paint_components.h"

#include <exception>

#include "authoring/scene_assets.h"
#include "logging/log.h"

namespace authoring {

void AuthoredPaintableTexture::Describe(assets::Fields<AuthoredPaintableTexture>& f) {
  f.Add("size", &AuthoredPaintableTexture::size_)
      .Add("initialColor", &AuthoredPaintableTexture::initial_color_);
}

void AuthoredPaintableTexture::Apply() {
  try {
    // One authored number sets both sides: with size_ 256, a 256 by 128 texture is resized and a
    // 256 by 256 one is left alone.
    if (size_ != Width() || size_ != Height()) SetSize(size_, size_);
  } catch (const std::exception& e) {
    logging::LogError("authoring: paintable texture '" + Name() + "': " + e.what());
  }
  if (!(initial_color_ == InitialColor())) SetInitialColor(initial_color_);
}

void AuthoredPaintDecal::Describe(assets::Fields<AuthoredPaintDecal>& f) {
  f.Add("color", &AuthoredPaintDecal::color_)
      .Add("shape", &AuthoredPaintDecal::shape_)
      .Add("scale", &AuthoredPaintDecal::scale_);
}

void AuthoredPaintDecal::Apply() {
  SetColor(color_);
  SetScale(scale_);
  if (shape_.IsSet()) {
    std::string problem;
    auto shape = SceneAssets::Shape(shape_.id, &problem);
    if (!shape)
      logging::LogError("authoring: paint decal '" + Name() + "': shape " + shape_.id + ": " +
                        problem);
    // Also runs after a failed load, passing null; only an unset shape skips the call.
    SetTexture(std::move(shape));
  }
}

}  // namespace authoring
