/*
 * Checks tolerant comparison of vectors, the helpers that drop or zero a coordinate, and the
 * conversion of serializable vectors to math vectors. Comparison works per coordinate with an
 * inclusive tolerance, whereas the flattening and conversion results are compared with ==.
 */
#include <gtest/gtest.h>

#include "common/serializable_vector.h"
#include "common/vector_extensions.h"

namespace {

using namespace Quenby::Common::Extensions;

struct ApproxCase {
  math::Vector3 a, b;
  float sigma;
  bool equal;
};

void PrintTo(const ApproxCase& c, std::ostream* os) {
  auto xyz = [](const math::Vector3& v) {
    return "(" + ::testing::PrintToString(v.x) + ", " + ::testing::PrintToString(v.y) + ", " +
           ::testing::PrintToString(v.z) + ")";
  };
  *os << xyz(c.a) << " and " << xyz(c.b) << " within " << c.sigma;
}

class Vector3ApproxEq : public ::testing::TestWithParam<ApproxCase> {};

// Both argument orders are tried, because the sign of a difference must not matter.
TEST_P(Vector3ApproxEq, EveryCoordinateWithinSigma) {
  const auto& c = GetParam();
  EXPECT_EQ(Vector3Extension::ApproxEq(c.a, c.b, c.sigma), c.equal);
  EXPECT_EQ(Vector3Extension::ApproxEq(c.b, c.a, c.sigma), c.equal) << "symmetric";
}

// A difference equal to sigma still passes, even with sigma 0. In the second row the points are
// 0.75 apart, yet they match because no single coordinate differs by more than 0.5. The last three
// rows break the limit on one axis each, so leaving out an axis would show.
INSTANTIATE_TEST_SUITE_P(Cases, Vector3ApproxEq,
                         ::testing::Values(ApproxCase{{1, 2, 3}, {1, 2, 3}, 0, true},
                                           ApproxCase{{0, 0, 0}, {0.5f, -0.5f, 0.25f}, 0.5f, true},
                                           ApproxCase{{0, 0, 0}, {0.5f, 0, 0}, 0.49f, false},
                                           ApproxCase{{0, 0, 0}, {0, 0.5f, 0}, 0.49f, false},
                                           ApproxCase{{0, 0, 0}, {0, 0, -0.5f}, 0.49f, false}));

// The values sit on either side of 0.001 rather than on it, since 1.001 has no exact float form.
TEST(Vector3ApproxEqDefault, SigmaIsAThousandth) {
  EXPECT_TRUE(Vector3Extension::ApproxEq({1, 1, 1}, {1.0009f, 1, 1}));
  EXPECT_FALSE(Vector3Extension::ApproxEq({1, 1, 1}, {1.0011f, 1, 1}));
}

TEST(Vector2ApproxEq, BothCoordinatesWithinSigma) {
  EXPECT_TRUE(Vector2Extension::ApproxEq({0, 0}, {0.5f, -0.5f}, 0.5f));
  EXPECT_FALSE(Vector2Extension::ApproxEq({0, 0}, {0.5f, 0}, 0.49f));
  EXPECT_FALSE(Vector2Extension::ApproxEq({0, 0}, {0, 0.5f}, 0.49f));
}

// GetXZ moves z into the second component of the result, while the other two keep three components
// and set the dropped one to 0.
TEST(Vector3Flatten, KeepsTheChosenCoordinates) {
  const math::Vector3 v{1, 2, 3};
  EXPECT_EQ(Vector3Extension::GetXZ(v), (math::Vector2{1, 3}));
  EXPECT_EQ(Vector3Extension::GetX0Z(v), (math::Vector3{1, 0, 3}));
  EXPECT_EQ(Vector3Extension::GetXY0(v), (math::Vector3{1, 2, 0}));
}

TEST(SerializableVectors, ConvertToMathVectors) {
  // The extra parentheses keep the commas inside the braces from being read as macro argument
  // separators.
  EXPECT_EQ((Quenby::Common::Misc::SerializableVector2{1, 2}.ToVector2()), (math::Vector2{1, 2}));
  EXPECT_EQ((Quenby::Common::Misc::SerializableVector3{1, 2, 3}.ToVector3()),
            (math::Vector3{1, 2, 3}));
}

}  // namespace
