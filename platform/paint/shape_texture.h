// paint/shape_texture.h: the coverage mask that gives a decal its shape: one byte per pixel,
// 0 leaves the surface as it is and 255 lays the full colour. Owned by platform/paint;
// authored shapes come from RGBA pixels (their alpha), generated ones from Disc and Splat, and
// decals and the stamper sample it. Rows run bottom to top, like paint textures, so (0, 0) is
// the lower-left pixel.
//
// A shape keeps a chain of levels, each half the size of the one before and averaged from it,
// so a decal a few texels wide samples a level whose pixels are about one texel: its edge
// fades over about one texel instead of stepping from texel to texel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "math/color32.h"

namespace paint {

// Samples one shape level; a small copy of its figures, so that a loop over many samples
// keeps them in registers. Positions are in fixed point, 1/256 pixel, offset by one pixel:
// (u * fixed_width + 128, v * fixed_height + 128) for (u, v) in [0, 1] x [0, 1], and up to a
// pixel beyond on every side, so a caller may convert many at once without clamping them.
struct ShapeSampler {
  static constexpr std::uint8_t kEdge = 1;  // a cell to weigh; empty cells are 0, full ones 255
  const std::uint8_t* kinds;                // cells, one row of kind_stride per cell row, bordered
  const std::uint8_t* pixels;  // coverage with two replicated pixels around, pixel_stride a row
  int kind_stride;             // width + 3: the cells of a row, with one more on each side
  int pixel_stride;            // width + 4
  float fixed_width;           // width in 1/256 pixels
  float fixed_height;          // height in 1/256 pixels

  // Bilinear coverage at (u, v) in [0, 1] x [0, 1], clamped to the edge pixels.
  std::uint8_t Sample(float u, float v) const {
    return AtFixed(static_cast<int>(std::clamp(u, 0.0f, 1.0f) * fixed_width) + 128,
                   static_cast<int>(std::clamp(v, 0.0f, 1.0f) * fixed_height) + 128);
  }
  // The cell a position reads: the 2 x 2 pixels around it (clamped to the shape).
  int CellOf(int fx, int fy) const { return ((fy >> 8) + 1) * kind_stride + (fx >> 8) + 1; }
  // Coverage at a position: a cell's kind when it is empty or full, weighed at an edge.
  std::uint8_t AtFixed(int fx, int fy) const {
    const std::uint8_t kind = kinds[CellOf(fx, fy)];
    return kind != kEdge ? kind : Weigh(fx, fy);
  }
  // Coverage at a position, by the weights of its four pixels (the padding stands in for the
  // clamping).
  std::uint8_t Weigh(int fx, int fy) const {
    const int tx = fx & 255, ty = fy & 255;
    const std::uint8_t* row0 =
        pixels + static_cast<std::ptrdiff_t>((fy >> 8) + 1) * pixel_stride + (fx >> 8) + 1;
    const std::uint8_t* row1 = row0 + pixel_stride;
    const int bottom = row0[0] * (256 - tx) + row0[1] * tx;
    const int top = row1[0] * (256 - tx) + row1[1] * tx;
    return static_cast<std::uint8_t>((bottom * (256 - ty) + top * ty + 32768) >> 16);
  }
};

// One level of a shape: its coverage, and for each bilinear cell (the 2 x 2 pixels a sample
// between pixel centres reads) whether the cell is empty, full or an edge, so that sampling
// weighs pixels only at edges.
class ShapeLevel {
 public:
  int Width() const { return width_; }    // pixels
  int Height() const { return height_; }  // pixels
  // Coverage of one pixel; x and y must be inside.
  std::uint8_t At(int x, int y) const {
    return coverage_[static_cast<std::size_t>(y) * width_ + x];
  }
  // Bilinear coverage at (u, v) in [0, 1] x [0, 1], clamped to the edge pixels.
  std::uint8_t Sample(float u, float v) const { return Sampler().Sample(u, v); }
  // Distance from the centre (0.5, 0.5) within which Sample is 255 everywhere, and beyond
  // which it is 0 everywhere (up to 0.9 of a pixel outside the square), in UV units: the
  // stamper fills the solid middle without sampling and skips the empty corners.
  float SolidRadius() const { return solid_radius_; }
  float OuterRadius() const { return outer_radius_; }
  // The sampler the stamper keeps for the texels of one decal.
  ShapeSampler Sampler() const {
    return {kinds_.data(),
            padded_.data(),
            width_ + 3,
            width_ + 4,
            static_cast<float>(width_) * 256.0f,
            static_cast<float>(height_) * 256.0f};
  }

 private:
  friend class ShapeTexture;
  ShapeLevel(int width, int height, std::vector<std::uint8_t> coverage);
  // Half the size (rounded up), each pixel the mean of the up to 2 x 2 pixels it covers.
  ShapeLevel Halved() const;

  int width_;
  int height_;
  std::vector<std::uint8_t> coverage_;
  std::vector<std::uint8_t> kinds_;   // (width + 3) x (height + 3) cells, see ShapeSampler
  std::vector<std::uint8_t> padded_;  // (width + 4) x (height + 4), edge pixels repeated
  float solid_radius_ = 0.0f;
  float outer_radius_ = 0.0f;
};

class ShapeTexture {
 public:
  // The alpha channel of width x height RGBA pixels. Throws std::invalid_argument when the
  // size is not positive or the pixel count does not match it.
  static ShapeTexture FromRgba(int width, int height, std::span<const math::Color32> pixels);
  // One coverage byte per pixel; the same checks as FromRgba.
  static ShapeTexture FromCoverage(int width, int height, std::vector<std::uint8_t> coverage);
  // A round disc touching the square's edges, with a one-pixel soft rim.
  static ShapeTexture Disc(int size);
  // A paint splat: a round blob with a wavy rim, a few short arms and droplets around it,
  // inside the square and with a soft one-pixel rim. The same seed gives the same splat.
  // Throws std::invalid_argument for a size below 8.
  static ShapeTexture Splat(int size, std::uint32_t seed);

  int Width() const { return levels_[0].Width(); }    // pixels
  int Height() const { return levels_[0].Height(); }  // pixels
  // Coverage of one pixel; x and y must be inside.
  std::uint8_t At(int x, int y) const { return levels_[0].At(x, y); }
  // Bilinear coverage of the full-size shape (see ShapeLevel::Sample).
  std::uint8_t Sample(float u, float v) const { return levels_[0].Sample(u, v); }

  // The levels, full size first; each later one half the size (rounded up) of the one before.
  std::size_t LevelCount() const { return levels_.size(); }
  const ShapeLevel& Level(std::size_t i) const { return levels_[i]; }
  // The level to sample for a decal that spans `texels_across` x `texels_down` texels: the
  // first one at most 1.4 times finer than the texels (on average over both axes), so its
  // edge fades over about one texel; the full size when the texels are finer than it.
  const ShapeLevel& LevelFor(float texels_across, float texels_down) const;

 private:
  explicit ShapeTexture(ShapeLevel full);
  std::vector<ShapeLevel> levels_;
};

}  // namespace paint
