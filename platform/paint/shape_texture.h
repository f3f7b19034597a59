// paint/shape_texture.h: the coverage mask that gives a decal its shape: one byte per pixel,
// 0 leaves the surface as it is and 255 lays the full colour. Owned by platform/paint;
// authored shapes come from RGBA pixels (their alpha), and decals and the stamper sample it.
// Rows run bottom to top, like paint textures, so (0, 0) is the lower-left pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "math/color32.h"

namespace paint {

class ShapeTexture {
 public:
  // The alpha channel of width x height RGBA pixels. Throws std::invalid_argument when the
  // size is not positive or the pixel count does not match it.
  static ShapeTexture FromRgba(int width, int height, std::span<const math::Color32> pixels);
  // One coverage byte per pixel; the same checks as FromRgba.
  static ShapeTexture FromCoverage(int width, int height, std::vector<std::uint8_t> coverage);
  // A round disc touching the square's edges, with a one-pixel soft rim.
  static ShapeTexture Disc(int size);

  int Width() const { return width_; }    // pixels
  int Height() const { return height_; }  // pixels
  // Coverage of one pixel; x and y must be inside.
  std::uint8_t At(int x, int y) const {
    return coverage_[static_cast<std::size_t>(y) * width_ + x];
  }
  // Bilinear coverage at (u, v) in [0, 1] x [0, 1], clamped to the edge pixels. Inline: the
  // stamper calls it for every texel a decal covers.
  std::uint8_t Sample(float u, float v) const {
    // Fixed point, 8 fraction bits: one float-to-int conversion per axis and integer weights.
    // The position is offset by one pixel so that it stays positive and shifting floors it.
    const int fx = static_cast<int>(std::clamp(u, 0.0f, 1.0f) * (width_ * 256.0f)) + 128;
    const int fy = static_cast<int>(std::clamp(v, 0.0f, 1.0f) * (height_ * 256.0f)) + 128;
    const int xi = fx >> 8, yi = fy >> 8;
    const int tx = fx & 255, ty = fy & 255;
    const int x0 = std::max(xi - 1, 0), x1 = std::min(xi, width_ - 1);
    const int y0 = std::max(yi - 1, 0), y1 = std::min(yi, height_ - 1);
    const std::uint8_t* row0 = &coverage_[static_cast<std::size_t>(y0) * width_];
    const std::uint8_t* row1 = &coverage_[static_cast<std::size_t>(y1) * width_];
    const int bottom = row0[x0] * (256 - tx) + row0[x1] * tx;
    const int top = row1[x0] * (256 - tx) + row1[x1] * tx;
    return static_cast<std::uint8_t>((bottom * (256 - ty) + top * ty + 32768) >> 16);
  }

 private:
  ShapeTexture(int width, int height, std::vector<std::uint8_t> coverage);
  int width_;
  int height_;
  std::vector<std::uint8_t> coverage_;
};

}  // namespace paint
