/*
 * Exercises a random source whose state is shared by all callers, so each test that looks at drawn
 * values seeds it first. Integer ranges are half-open and reject an empty span, while float ranges
 * may return either end and accept equal ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/errors.h"
#include "common/random.h"

namespace {

using Quenby::Common::Misc::Random;

std::vector<int> Draws(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, 1000));
  return out;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random::Seed(42);
  const auto first = Draws(50);
  Random::Seed(42);
  EXPECT_EQ(Draws(50), first);
  Random::Seed(43);
  EXPECT_NE(Draws(50), first);
}

TEST(Random, IntegerRangeIncludesItsMinimumAndExcludesItsMaximum) {
  Random::Seed(1);
  std::set<int> seen;
  // With five possible values, 2000 draws make missing one practically impossible, so the set
  // shows both bounds exactly.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, IntegerRangeCoversTheWholeIntRange) {
  Random::Seed(2);
  // The span INT_MAX - INT_MIN is 2^32 - 1, which an int cannot hold, so the width must be
  // computed in a wider or unsigned type.
  for (int i = 0; i < 100; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
  EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(Random, EmptyRangesAreArgumentErrors) {
  EXPECT_THROW(Random::Range(3, 3), Tidewell::Common::ArgumentError);
  EXPECT_THROW(Random::Range(4, 3), Tidewell::Common::ArgumentError);
  EXPECT_THROW(Random::Below(0), Tidewell::Common::ArgumentError);
}

TEST(Random, FloatValuesStayWithinBothEnds) {
  Random::Seed(3);
  // Each starts at the opposite end, so the first draw replaces both.
  float low = 1, high = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::Range(2.0f, 4.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 4.0f);
  }
  EXPECT_EQ(Random::Range(5.0f, 5.0f), 5.0f);
}

}  // namespace
