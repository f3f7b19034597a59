/*
 * Checks plane distance and line projection helpers against results worked out by hand. The
 * three-dimensional distances use x and z and ignore y, while the two-dimensional one uses x and
 * y. Distance functions return squares, but the limits given to the closer and farther comparisons
 * are plain lengths.
 */
#include <gtest/gtest.h>

#include "common/utils_math.h"
#include "common/vector_extensions.h"

namespace {

namespace Math = Quenby::Common::Misc::Utils::Math;

struct PlaneCase {
  math::Vector3 a, b;
  float squared;
};

void PrintTo(const PlaneCase& c, std::ostream* os) {
  auto xyz = [](const math::Vector3& v) {
    return "(" + ::testing::PrintToString(v.x) + ", " + ::testing::PrintToString(v.y) + ", " +
           ::testing::PrintToString(v.z) + ")";
  };
  *os << xyz(c.a) << " to " << xyz(c.b);
}

class PlaneDistance : public ::testing::TestWithParam<PlaneCase> {};

// The second check swaps the points, since the distance must not depend on their order.
TEST_P(PlaneDistance, IgnoresHeight) {
  EXPECT_FLOAT_EQ(Math::PlaneDistSquared(GetParam().a, GetParam().b), GetParam().squared);
  EXPECT_FLOAT_EQ(Math::PlaneDistSquared(GetParam().b, GetParam().a), GetParam().squared);
}

// In the first row the differences are 3 in x and 4 in z, so 9 + 16 = 25, and the height gap of
// 100 adds nothing.
INSTANTIATE_TEST_SUITE_P(Points, PlaneDistance,
                         ::testing::Values(PlaneCase{{0, 0, 0}, {3, 100, 4}, 25},
                                           PlaneCase{{1, -5, 1}, {1, 5, 1}, 0},
                                           PlaneCase{{-1, 0, -2}, {2, 0, 2}, 25}));

TEST(PlaneDistance2D, UsesXAndY) {
  EXPECT_FLOAT_EQ(Math::PlaneDistSquared2D({0, 0}, {3, 4}), 25);
  EXPECT_FLOAT_EQ(Math::PlaneDistSquared2D({1, 2}, {1, -2}), 16);
}

// At a limit of exactly 5 the point is not closer and therefore counts as farther, so one of the
// two answers is true for each limit. The 9 in y would push the full distance above 10 if height
// were counted.
TEST(PlaneDistanceCompare, CloserIsStrictAndFartherIsItsOpposite) {
  const math::Vector3 a{0, 0, 0};
  const math::Vector3 b{3, 9, 4};  // 5 apart on the plane
  EXPECT_TRUE(Math::IsPlaneDistCloser(a, b, 5.01f));
  EXPECT_FALSE(Math::IsPlaneDistCloser(a, b, 5.0f));
  EXPECT_TRUE(Math::IsPlaneDistFarther(a, b, 5.0f));
  EXPECT_FALSE(Math::IsPlaneDistFarther(a, b, 5.01f));
}

struct ProjectionCase {
  math::Vector3 point, a, b, expected;
};

void PrintTo(const ProjectionCase& c, std::ostream* os) {
  auto xyz = [](const math::Vector3& v) {
    return "(" + ::testing::PrintToString(v.x) + ", " + ::testing::PrintToString(v.y) + ", " +
           ::testing::PrintToString(v.z) + ")";
  };
  *os << xyz(c.point) << " on " << xyz(c.a) << " to " << xyz(c.b);
}

class Projection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, FallsOnTheInfiniteLine) {
  const auto& c = GetParam();
  const math::Vector3 p = Math::GetProjection(c.point, c.a, c.b);
  EXPECT_TRUE(Quenby::Common::Extensions::Vector3Extension::ApproxEq(p, c.expected, 1e-5f))
      << p.x << " " << p.y << " " << p.z;
}

// The position along the line is not clamped: x = -4 lies before a and stays -4. In the fourth row
// the offset from a is (-1, 1, 0), at right angles to the direction (1, 1, 0), so the point lands
// on a itself. With a == b there is no direction, and the shared point is expected.
INSTANTIATE_TEST_SUITE_P(
    Lines, Projection,
    ::testing::Values(ProjectionCase{{5, 3, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
                      ProjectionCase{{-4, 1, 7}, {0, 0, 0}, {10, 0, 0}, {-4, 0, 0}},  // before a
                      ProjectionCase{{20, 2, 2}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}},  // beyond b
                      ProjectionCase{{0, 2, 0}, {1, 1, 0}, {2, 2, 0}, {1, 1, 0}},
                      ProjectionCase{{3, 3, 3}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));  // a == b

}  // namespace
