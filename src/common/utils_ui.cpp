/*
 * Derives the virtual GUI resolution from the current screen size and scales screen positions into
 * it. Both functions read the screen afresh on each call and cache nothing, so results follow a
 * rotation or resize at the next call.
 */
#include "common/utils_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/screen.h"

namespace Quenby::Common::Misc::Utils::UI {

namespace {
constexpr float kMinRatioForShortSide = 1.5f;
constexpr float kVirtualShortSide = 750.0f;
constexpr float kVirtualLongSide = 1334.0f;
}  // namespace

math::Vector2 UIScreenSize() {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  if (width <= 0 || height <= 0) return math::Vector2::kZero;
  const auto long_side = static_cast<float>(std::max(width, height));
  const auto short_side = static_cast<float>(std::min(width, height));
  const float ratio = long_side / short_side;
  float virtual_long = kVirtualLongSide;
  float virtual_short = kVirtualLongSide / ratio;
  // A 1920 x 1080 screen has a ratio of about 1.78, so it becomes 1333 x 750 after rounding.
  if (ratio >= kMinRatioForShortSide) {
    virtual_long = ratio * kVirtualShortSide;
    virtual_short = kVirtualShortSide;
  }
  // Halves go to the even neighbour: a 4:3 screen gives 1334 x 1000 (1000.5 in float).
  virtual_long = std::nearbyint(virtual_long);
  virtual_short = std::nearbyint(virtual_short);
  // Puts the long and short sides back in width and height order; a square screen gets equal sides
  // either way.
  if (height >= width) return {virtual_short, virtual_long};
  return {virtual_long, virtual_short};
}

math::Vector2 InputToVirtualCoords(math::Vector2 position) {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  if (width <= 0 || height <= 0) return math::Vector2::kZero;
  const math::Vector2 size = UIScreenSize();
  return {size.x * position.x / static_cast<float>(width),
          size.y * position.y / static_cast<float>(height)};
}

}  // namespace Quenby::Common::Misc::Utils::UI
