#include "paint/shape_texture.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

ShapeTexture::ShapeTexture(int width, int height, std::vector<std::uint8_t> coverage)
    : width_(width), height_(height), coverage_(std::move(coverage)) {}

ShapeTexture ShapeTexture::FromRgba(int width, int height, std::span<const math::Color32> pixels) {
  CheckSize(width, height, pixels.size());
  std::vector<std::uint8_t> coverage(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) coverage[i] = pixels[i].a;
  return ShapeTexture(width, height, std::move(coverage));
}

ShapeTexture ShapeTexture::FromCoverage(int width, int height, std::vector<std::uint8_t> coverage) {
  CheckSize(width, height, coverage.size());
  return ShapeTexture(width, height, std::move(coverage));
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
  return ShapeTexture(size, size, std::move(coverage));
}

}  // namespace paint
