// paint/percentage.h: turning counter figures into coverage percentages. Owned by
// platform/paint; coverage code calls it with the summed counts of channel counters.
#pragma once

namespace paint {

// truncate(clamp(ratio, 0, 1) * 100) kept to `decimals` places, 0..9 (0 gives a whole
// number 0..100). NaN gives 0. Ratios within 1e-7 below a step (less at many decimals) count
// as the step, so a ratio that floating point cannot hold exactly (29 / 100 is 0.28999...)
// still gives the number it stands for.
double RatioToPercentage(double ratio, int decimals = 0);

// numerator / denominator, and 0 when the denominator is 0.
double DivideOrZero(double numerator, double denominator);

}  // namespace paint
