#include "math/color32.h"

#include <cmath>

namespace math {
namespace {

std::uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also catches NaN, which would not survive the cast
  if (channel >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

}  // namespace

Color32 Color32::FromColor(Color color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Color Color32::ToColor() const {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace math
