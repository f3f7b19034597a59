/*
 * Compares colours channel by channel with an absolute tolerance; a NaN channel compares unequal.
 */
#include "math/color.h"

#include <cmath>

namespace math {

bool ApproxEqual(Color x, Color y, float eps) {
  return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps &&
         std::fabs(x.b - y.b) <= eps && std::fabs(x.a - y.a) <= eps;
}

}  // namespace math
