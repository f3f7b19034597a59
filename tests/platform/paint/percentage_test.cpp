/*
 * Pins a ratio-to-percentage conversion that clamps to 0..100, treats NaN as 0 and truncates
 * instead of rounding, and a division that answers 0 for a zero divisor.
 */
#include "paint/percentage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct PercentCase {
  double ratio;
  int decimals;
  double percent;
};

TEST(Percentage, RatioToPercentageTruncatesAClampedRatio) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In double, 29.0 / 100.0 times 100 is 28.999999999999996, so bare truncation would give 28;
  // 0.9999 must still stay at 99, which bounds how much tolerance the conversion may add.
  const PercentCase cases[] = {
      {0.0, 0, 0},           {0.5, 0, 50},          {0.996, 0, 99},  {0.9999, 0, 99},
      {1.0, 0, 100},         {1.7, 0, 100},         {-0.3, 0, 0},    {nan, 0, 0},
      {29.0 / 100.0, 0, 29}, {57.0 / 100.0, 0, 57}, {0.996f, 0, 99}, {0.12345, 2, 12.34},
      {0.5, -1, 50},         {1.0, 3, 100},         {0.0, 9, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(paint::RatioToPercentage(c.ratio, c.decimals), c.percent)
        << c.ratio << " at " << c.decimals << " decimals";
}

TEST(Percentage, EveryWholeShareOfAHundredTexelsGivesItsOwnNumber) {
  for (int painted = 0; painted <= 100; ++painted)
    EXPECT_EQ(paint::RatioToPercentage(paint::DivideOrZero(painted, 100)), painted);
  // Float quotients are off by up to about 3e-8, far more than the double ones above.
  for (int painted = 0; painted <= 100; ++painted)
    EXPECT_EQ(paint::RatioToPercentage(static_cast<float>(painted) / 100.0f), painted);
}

TEST(Percentage, DivisionByZeroGivesZero) {
  EXPECT_EQ(paint::DivideOrZero(5, 0), 0);
  EXPECT_EQ(paint::DivideOrZero(0, 0), 0);
  EXPECT_EQ(paint::DivideOrZero(1, 4), 0.25);
  EXPECT_EQ(paint::RatioToPercentage(paint::DivideOrZero(0, 0)), 0);
}

}  // namespace
