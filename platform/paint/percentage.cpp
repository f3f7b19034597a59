#include "paint/percentage.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {
constexpr double kRatioSlack = 1e-7;
}

double RatioToPercentage(double ratio, int decimals) {
  if (std::isnan(ratio)) return 0.0;
  const double scale = std::pow(10.0, std::clamp(decimals, 0, 9));
  const double r = std::clamp(ratio, 0.0, 1.0);
  // The slack stays far below one step, also at many decimals.
  const double slack = std::min(kRatioSlack, 0.01 / (100.0 * scale));
  const double steps = std::floor((r + slack) * 100.0 * scale);
  return std::min(steps / scale, 100.0);
}

double DivideOrZero(double numerator, double denominator) {
  return denominator == 0.0 ? 0.0 : numerator / denominator;
}

}  // namespace paint
