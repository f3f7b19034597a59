#include "paint/shape_texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace paint {

namespace {

void CheckSize(int width, int height, std::size_t count) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("shape texture: size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is not positive");
  if (count != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("shape texture: " + std::to_string(count) + " pixels for " +
                                std::to_string(width) + "x" + std::to_string(height));
}

// Fraction (0..1) of a pixel inside a shape, from 4 x 4 samples; inside(x, y) takes a point
// in pixel units.
template <class Inside>
float PixelCoverage(int px, int py, Inside&& inside) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      hits += inside(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                     static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4.0f);
  return static_cast<float>(hits) / 16.0f;
}

// A small deterministic generator, so a seed gives the same splat on every platform.
class SplatRandom {
 public:
  explicit SplatRandom(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  float Next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t state_;
};

}  // namespace

ShapeLevel::ShapeLevel(int width, int height, std::vector<std::uint8_t> coverage)
    : width_(width),
      height_(height),
      coverage_(std::move(coverage)),
      kinds_(static_cast<std::size_t>(width + 3) * (height + 3)),
      padded_(static_cast<std::size_t>(width + 4) * (height + 4)) {
  for (int y = -2; y < height + 2; ++y)
    for (int x = -2; x < width + 2; ++x)
      padded_[static_cast<std::size_t>(y + 2) * (width + 4) + (x + 2)] =
          At(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
  // Cell (xi, yi) reads pixels xi - 1 and xi of rows yi - 1 and yi, clamped; cells run from -1
  // to width + 1 (and height + 1), one beyond the reach of a clamped sample on each side.
  for (int yi = -1; yi <= height + 1; ++yi) {
    for (int xi = -1; xi <= width + 1; ++xi) {
      const int x0 = std::clamp(xi - 1, 0, width - 1), x1 = std::clamp(xi, 0, width - 1);
      const int y0 = std::clamp(yi - 1, 0, height - 1), y1 = std::clamp(yi, 0, height - 1);
      const std::uint8_t c[4] = {At(x0, y0), At(x1, y0), At(x0, y1), At(x1, y1)};
      const bool empty = (c[0] | c[1] | c[2] | c[3]) == 0;
      const bool full = (c[0] & c[1] & c[2] & c[3]) == 255;
      kinds_[static_cast<std::size_t>(yi + 1) * (width + 3) + (xi + 1)] = empty ? 0
                                                                          : full
                                                                              ? 255
                                                                              : ShapeSampler::kEdge;
    }
  }

  // The radii: a sample at u reads cell floor(u * width + 0.5), so cell xi serves
  // u in [(xi - 0.5) / width, (xi + 0.5) / width); the border cells serve the positions beyond
  // each side, as far as a stamp may reach. The solid radius is the distance to the nearest
  // cell that is not full, the outer one to the farthest point of a cell that is not empty,
  // each widened by the fixed-point rounding.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float rounding = 2.0f / (256.0f * std::min(w, h));
  float solid = std::numeric_limits<float>::max(), outer = 0.0f;
  for (int yi = -1; yi <= height + 1; ++yi) {
    for (int xi = -1; xi <= width + 1; ++xi) {
      const std::uint8_t kind = kinds_[static_cast<std::size_t>(yi + 1) * (width + 3) + (xi + 1)];
      // Within the 0.9 of a pixel beyond the square that a stamp may reach.
      const float u_reach = 0.5f + 0.9f / w, v_reach = 0.5f + 0.9f / h;
      const float u0 = std::max((static_cast<float>(xi) - 0.5f) / w - 0.5f, -u_reach);
      const float u1 = std::min((static_cast<float>(xi) + 0.5f) / w - 0.5f, u_reach);
      const float v0 = std::max((static_cast<float>(yi) - 0.5f) / h - 0.5f, -v_reach);
      const float v1 = std::min((static_cast<float>(yi) + 0.5f) / h - 0.5f, v_reach);
      if (u0 >= u1 || v0 >= v1) continue;  // beyond reach
      if (kind != 255) {
        const float du = u0 > 0.0f ? u0 : (u1 < 0.0f ? -u1 : 0.0f);
        const float dv = v0 > 0.0f ? v0 : (v1 < 0.0f ? -v1 : 0.0f);
        solid = std::min(solid, std::sqrt(du * du + dv * dv));
      }
      if (kind != 0) {
        const float du = std::max(std::fabs(u0), std::fabs(u1));
        const float dv = std::max(std::fabs(v0), std::fabs(v1));
        outer = std::max(outer, std::sqrt(du * du + dv * dv));
      }
    }
  }
  solid_radius_ = std::max(0.0f, solid - rounding);
  outer_radius_ = outer + rounding;
}

ShapeLevel ShapeLevel::Halved() const {
  const int w = (width_ + 1) / 2, h = (height_ + 1) / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum = 0, count = 0;
      for (int sy = 2 * y; sy < std::min(2 * y + 2, height_); ++sy)
        for (int sx = 2 * x; sx < std::min(2 * x + 2, width_); ++sx, ++count) sum += At(sx, sy);
      out[static_cast<std::size_t>(y) * w + x] =
          static_cast<std::uint8_t>((sum + count / 2) / count);
    }
  }
  return ShapeLevel(w, h, std::move(out));
}

ShapeTexture::ShapeTexture(ShapeLevel full) {
  levels_.push_back(std::move(full));
  while (levels_.back().Width() > 1 || levels_.back().Height() > 1)
    levels_.push_back(levels_.back().Halved());
}

const ShapeLevel& ShapeTexture::LevelFor(float texels_across, float texels_down) const {
  const float texels = std::sqrt(std::max(texels_across, 0.0f) * std::max(texels_down, 0.0f));
  if (!(texels > 0.0f)) return levels_.back();  // also NaN
  for (const ShapeLevel& level : levels_) {
    const float pixels =
        std::sqrt(static_cast<float>(level.Width()) * static_cast<float>(level.Height()));
    if (pixels <= 1.4142f * texels) return level;
  }
  return levels_.back();
}

ShapeTexture ShapeTexture::FromRgba(int width, int height, std::span<const math::Color32> pixels) {
  CheckSize(width, height, pixels.size());
  std::vector<std::uint8_t> coverage(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) coverage[i] = pixels[i].a;
  return ShapeTexture(ShapeLevel(width, height, std::move(coverage)));
}

ShapeTexture ShapeTexture::FromCoverage(int width, int height, std::vector<std::uint8_t> coverage) {
  CheckSize(width, height, coverage.size());
  return ShapeTexture(ShapeLevel(width, height, std::move(coverage)));
}

ShapeTexture ShapeTexture::Disc(int size) {
  CheckSize(size, size, static_cast<std::size_t>(std::max(size, 0)) * std::max(size, 0));
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size) * size);
  const float radius = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius;
      const float dy = static_cast<float>(y) + 0.5f - radius;
      const float inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      coverage[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>(std::lround(inside * 255.0f));
    }
  }
  return ShapeTexture(ShapeLevel(size, size, std::move(coverage)));
}

ShapeTexture ShapeTexture::Splat(int size, std::uint32_t seed) {
  if (size < 8)
    throw std::invalid_argument("shape texture: a splat of " + std::to_string(size) +
                                " pixels is smaller than 8");
  SplatRandom random(seed);
  constexpr float kTau = 6.2831853f;
  constexpr float kBody = 0.25f;  // radius of the blob, in units of the square's side
  // The rim: a few gentle waves around the blob.
  struct Wave {
    float amplitude, phase;
    int frequency;
  };
  Wave waves[4];
  for (int i = 0; i < 4; ++i)
    waves[i] = {random.Next(0.004f, 0.009f), random.Next(0.0f, kTau), 5 + i * 2};
  // Arms: narrow spikes thrown out of the blob, each ending in a drop.
  struct Arm {
    float angle, length, sharpness;
  };
  struct Drop {
    float x, y, radius;
  };
  Arm arms[12];
  Drop drops[20];
  int drop_count = 0;
  const int arm_count = 7 + static_cast<int>(random.Next(0.0f, 4.99f));
  for (int i = 0; i < arm_count; ++i) {
    const float angle = kTau * (static_cast<float>(i) + random.Next(0.1f, 0.9f)) / arm_count;
    const float length = random.Next(0.05f, 0.17f);
    arms[i] = {angle, length, random.Next(90.0f, 300.0f)};
    const float tip = kBody + length * 0.95f;
    drops[drop_count++] = {std::cos(angle) * tip, std::sin(angle) * tip,
                           random.Next(0.011f, 0.02f)};
  }
  // Loose drops beyond the rim.
  const int loose = 4 + static_cast<int>(random.Next(0.0f, 3.99f));
  for (int i = 0; i < loose; ++i) {
    const float angle = random.Next(0.0f, kTau);
    const float radius = random.Next(0.008f, 0.024f);
    const float distance = random.Next(0.33f, 0.47f - radius);
    drops[drop_count++] = {std::cos(angle) * distance, std::sin(angle) * distance, radius};
  }
  const float scale = 1.0f / static_cast<float>(size);
  const auto inside = [&](float px, float py) {
    const float x = px * scale - 0.5f, y = py * scale - 0.5f;
    const float r = std::sqrt(x * x + y * y);
    const float angle = std::atan2(y, x);
    float rim = kBody;
    for (const Wave& w : waves) rim += w.amplitude * std::sin(w.frequency * angle + w.phase);
    for (int i = 0; i < arm_count; ++i) {
      const float c = std::cos(angle - arms[i].angle);
      if (c > 0.0f) rim += arms[i].length * std::pow(c, arms[i].sharpness);
    }
    if (r < std::min(rim, 0.47f)) return 1;
    for (int i = 0; i < drop_count; ++i) {
      const float dx = x - drops[i].x, dy = y - drops[i].y;
      if (dx * dx + dy * dy < drops[i].radius * drops[i].radius) return 1;
    }
    return 0;
  };
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      coverage[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>(std::lround(PixelCoverage(x, y, inside) * 255.0f));
  return ShapeTexture(ShapeLevel(size, size, std::move(coverage)));
}

}  // namespace paint
