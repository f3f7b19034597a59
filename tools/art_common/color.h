// art_common/color.h: colours for the generators: straight (not premultiplied) RGBA in
// 0..1, in the sRGB space the PNGs are stored in, so gradients mix the way artists expect.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;

  // "#rrggbb" or "#rrggbbaa"; anything unparsable is a programming error in a generator.
  static Rgba Hex(std::string_view hex);
  Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Mixes towards white (amount > 0) or black (amount < 0).
  Rgba Lighter(float amount) const;
  std::string ToHex() const;  // "#rrggbb", alpha left out
};

inline Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

inline std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Hue in turns (0..1), saturation and value in 0..1.
Rgba Hsv(float hue, float saturation, float value, float alpha = 1.0f);

}  // namespace art
