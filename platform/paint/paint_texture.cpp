#include "paint/paint_texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "math/scalar.h"

namespace paint {

namespace {

void CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > PaintTexture::kMaxSize || height > PaintTexture::kMaxSize)
    throw std::invalid_argument("paint texture: size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is outside 1.." +
                                std::to_string(PaintTexture::kMaxSize));
}

}  // namespace

PaintTexture::PaintTexture(int width, int height, math::Color32 initial) {
  Reset(width, height, initial);
}

math::Color32 PaintTexture::Texel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("paint texture: texel (" + std::to_string(x) + ", " +
                            std::to_string(y) + ") is outside the texture");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void PaintTexture::Reset(int width, int height, math::Color32 initial) {
  CheckSize(width, height);
  if (width != width_ || height != height_) mask_.reset();
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, initial);
  dirty_.Resize(width, height);
  dirty_.MarkAll();
  for (auto& tally : tallies_) Recount(*tally);
}

bool PaintTexture::SetTexel(int x, int y, math::Color32 value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("paint texture: texel (" + std::to_string(x) + ", " +
                            std::to_string(y) + ") is outside the texture");
  const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
  return Store(i, x, y, pixels_[i], value);
}

std::int64_t PaintTexture::Fill(math::Color colour, float strength) {
  const float s = std::isnan(strength) ? 0.0f : math::Clamp01(strength);
  const auto coverage = static_cast<std::uint8_t>(std::lround(s * 255.0f));
  if (coverage == 0) return 0;
  const math::Color32 value = math::Color32::FromColor(colour);
  std::int64_t changed = 0;
  std::size_t i = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x, ++i) {
      const math::Color32 old = pixels_[i];
      changed += Store(i, x, y, old, coverage == 255 ? value : Mix(old, value, coverage));
    }
  }
  return changed;
}

void PaintTexture::SetSurfaceMask(std::shared_ptr<const std::vector<std::uint8_t>> mask) {
  if (mask && mask->size() != pixels_.size())
    throw std::invalid_argument("paint texture: surface mask of " + std::to_string(mask->size()) +
                                " texels for " + std::to_string(pixels_.size()));
  mask_ = std::move(mask);
  for (auto& tally : tallies_) Recount(*tally);
}

std::shared_ptr<const ChannelTally> PaintTexture::Track(ChannelThresholds thresholds) {
  auto tally = std::make_shared<ChannelTally>(thresholds);
  Recount(*tally);
  tallies_.push_back(tally);
  return tally;
}

void PaintTexture::Untrack(const ChannelTally* tally) {
  tallies_.erase(std::remove_if(tallies_.begin(), tallies_.end(),
                                [tally](const auto& t) { return t.get() == tally; }),
                 tallies_.end());
}

void PaintTexture::Recount(ChannelTally& tally) const {
  tally.Reset();
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    if (IsCounted(i)) tally.Add(pixels_[i]);
}

}  // namespace paint
