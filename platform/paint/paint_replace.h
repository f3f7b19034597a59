// paint/paint_replace.h: the component that replaces the paint of a whole surface with one
// colour. It receives coordinate hits (see paint/hit_cache.h) on its object and fills the
// paintable texture there, covering the gaps between decals. Owned by platform/paint;
// coverage code adds it to a paintable mesh's object and hits it through a hit cache.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "math/color.h"
#include "paint/hit_cache.h"

namespace paint {

class PaintReplace final : public engine::Component, public HitReceiver {
 public:
  explicit PaintReplace(math::Color color = math::Color::kWhite) : color_(color) {}

  math::Color Color() const { return color_; }
  void SetColor(math::Color color) { color_ = color; }

  // Mixes the colour into every texel of the paintable texture on this object by strength
  // (0..1; 1 replaces). Returns the texels changed; logs an error when there is no texture.
  std::int64_t Apply(float strength = 1.0f);
  // Applies the colour at the hit's pressure; a preview hit changes nothing.
  void ReceiveCoordinateHit(const CoordinateHit& hit) override;

 private:
  math::Color color_;
};

}  // namespace paint
