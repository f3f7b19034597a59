// Pixel comparisons shared by the headless drawing tests (render, UI, paint).
#pragma once

#include <cstdlib>
#include <ostream>

#include "math/color.h"
#include "math/color32.h"

namespace math {
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace math

namespace pixelcheck {

// Colours equal within `tolerance` per channel (alpha ignored).
inline bool Near(math::Color32 a, math::Color32 b, int tolerance = 3) {
  auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline math::Color32 C8(math::Color c) {
  return math::Color32::FromColor(c);
}

}  // namespace pixelcheck
