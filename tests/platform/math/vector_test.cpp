/*
 * Checks the math vectors against values worked out by hand: products, lengths, angles,
 * interpolation, stepping and projection. The tests share no state, so they can run in any order.
 * Results that floats hold exactly are compared with EXPECT_EQ, while those that go through a root
 * or a division mostly use Near or a tolerance. Zero vectors recur because they have no direction
 * to divide by.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_expect.h"

namespace {

using math::Vector2;
using math::Vector3;
using math::Vector4;

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  // The operand order sets the sign: up × forward gives right, and the swapped pair in the last
  // check gives left.
  EXPECT_EQ(Vector3::Cross(Vector3::kUp, Vector3::kForward), Vector3::kRight);
  EXPECT_EQ(Vector3::Cross(Vector3::kRight, Vector3::kUp), Vector3::kForward);
  EXPECT_EQ(Vector3::Cross(Vector3::kForward, Vector3::kRight), Vector3::kUp);
  EXPECT_EQ(Vector3::Cross(Vector3::kForward, Vector3::kUp), Vector3::kLeft);
}

TEST(Vector3, ArithmeticIsComponentWise) {
  const Vector3 a{1.0f, 2.0f, 3.0f};
  const Vector3 b{4.0f, -5.0f, 6.0f};
  EXPECT_EQ(a + b, (Vector3{5.0f, -3.0f, 9.0f}));
  EXPECT_EQ(a - b, (Vector3{-3.0f, 7.0f, -3.0f}));
  EXPECT_EQ(-a, (Vector3{-1.0f, -2.0f, -3.0f}));
  EXPECT_EQ(a * 2.0f, 2.0f * a);
  EXPECT_EQ(a * 2.0f, (Vector3{2.0f, 4.0f, 6.0f}));
  EXPECT_EQ(b / 2.0f, (Vector3{2.0f, -2.5f, 3.0f}));
  EXPECT_EQ(Vector3::Scale(a, b), (Vector3{4.0f, -10.0f, 18.0f}));
  EXPECT_EQ(Vector3::Min(a, b), (Vector3{1.0f, -5.0f, 3.0f}));
  EXPECT_EQ(Vector3::Max(a, b), (Vector3{4.0f, 2.0f, 6.0f}));
  // 1·4 + 2·(-5) + 3·6 = 4 - 10 + 18 = 12.
  EXPECT_EQ(Vector3::Dot(a, b), 12.0f);
  // c runs through (5, -3, 9), (4, -5, 6) and (12, -15, 18) before it is back at b, so a compound
  // operator that failed to change its left side would show up here.
  Vector3 c = a;
  c += b;
  c -= a;
  c *= 3.0f;
  c /= 3.0f;
  EXPECT_EQ(c, b);
  EXPECT_NE(a, b);
}

TEST(Vector3, LengthsAndDistance) {
  const Vector3 v{2.0f, 3.0f, 6.0f};
  // 4 + 9 + 36 = 49, whose root is the 7 expected below.
  EXPECT_EQ(v.SqrMagnitude(), 49.0f);
  EXPECT_FLOAT_EQ(v.Magnitude(), 7.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance(v, Vector3::kZero), 7.0f);
}

TEST(Vector3, NormalizedKeepsZeroAndHandlesExtremeLengths) {
  // A zero vector comes back unchanged; dividing it by its length would give NaN.
  EXPECT_EQ(Vector3::kZero.Normalized(), Vector3::kZero);
  EXPECT_TRUE(Near(Vector3{3.0f, 4.0f, 0.0f}.Normalized(), Vector3{0.6f, 0.8f, 0.0f}));
  // 1e-30 squared is 1e-60, which a float rounds to 0, so a squared length held in float would
  // make this vector look like zero.
  EXPECT_TRUE(Near(Vector3{1e-30f, 1e-30f, 0.0f}.Normalized(),
                   Vector3{std::sqrt(0.5f), std::sqrt(0.5f), 0.0f}));
  // The opposite end: 3e38 fits in a float, but its square overflows to infinity.
  EXPECT_TRUE(Near(Vector3{0.0f, 0.0f, 3e38f}.Normalized(), Vector3::kForward));
}

TEST(Vector3, AngleInDegrees) {
  struct Case {
    Vector3 from, to;
    float degrees;
  };
  // In the fifth case the dot product is -1 and both lengths are √3, so the cosine is -1/3 and the
  // angle 109.47°. A zero vector counts as 0°. The last angle is about 0.0057°, whose cosine
  // rounds to 1 in float; an arc cosine of that would give 0 and miss the tolerance.
  const std::vector<Case> cases = {
      {Vector3::kRight, Vector3::kForward, 90.0f},
      {Vector3::kRight, Vector3::kLeft, 180.0f},
      {Vector3::kRight, Vector3::kRight * 5.0f, 0.0f},
      {Vector3::kRight, {1.0f, 1.0f, 0.0f}, 45.0f},
      {{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}, 109.47122f},
      {Vector3::kZero, Vector3::kUp, 0.0f},
      {{1.0f, 0.0f, 0.0f}, {1.0f, 1e-4f, 0.0f}, 1e-4f * math::kRad2Deg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from) + " to " + testing::PrintToString(c.to));
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-4f);
    // The angle is unsigned, so swapping the arguments must not change it.
    EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, 1e-4f);
  }
}

TEST(Vector3, LerpClampsAndLerpUnclampedDoesNot) {
  const Vector3 a{0.0f, 10.0f, -2.0f};
  const Vector3 b{4.0f, 20.0f, 2.0f};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{2.0f, 15.0f, 0.0f}));
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  // a + 2·(b - a) = (0 + 8, 10 + 20, -2 + 8), where Lerp stops at b for the same factor.
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{8.0f, 30.0f, 6.0f}));
}

TEST(Vector3, MoveTowardsStepsAndLandsExactly) {
  const Vector3 target{3.0f, 4.0f, 0.0f};
  Vector3 current = Vector3::kZero;
  // The target is 5 away, so a step of 2 covers two fifths of the way. The distances left are then
  // 3 and 1, and the third step must land on the target instead of passing it.
  current = Vector3::MoveTowards(current, target, 2.0f);
  EXPECT_TRUE(Near(current, Vector3{1.2f, 1.6f, 0.0f}));
  current = Vector3::MoveTowards(current, target, 2.0f);
  current = Vector3::MoveTowards(current, target, 2.0f);
  EXPECT_EQ(current, target);
  // With no distance left there is no direction to step in, and the target itself must come back.
  EXPECT_EQ(Vector3::MoveTowards(target, target, 1.0f), target);
}

TEST(Vector3, ClampMagnitude) {
  const Vector3 v{3.0f, 4.0f, 0.0f};
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(v, 2.5f), Vector3{1.5f, 2.0f, 0.0f}));
  EXPECT_EQ(Vector3::ClampMagnitude(v, 10.0f), v);
  // A negative limit acts as zero; scaling by -1/5 would turn the vector round instead.
  EXPECT_EQ(Vector3::ClampMagnitude(v, -1.0f), Vector3::kZero);
}

TEST(Vector3, ProjectAndProjectOnPlane) {
  const Vector3 v{1.0f, 2.0f, 3.0f};
  EXPECT_TRUE(Near(Vector3::Project(v, {0.0f, 2.0f, 0.0f}), Vector3{0.0f, 2.0f, 0.0f}));
  // Dot product 3 over squared length 2 gives 1.5 times the direction, so the direction needs no
  // normalizing first.
  EXPECT_TRUE(Near(Vector3::Project(v, {1.0f, 1.0f, 0.0f}), Vector3{1.5f, 1.5f, 0.0f}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::kUp * 3.0f), Vector3{1.0f, 0.0f, 3.0f}));
  // A zero direction has nothing to project onto, so the projection is zero and the plane version
  // removes nothing from v.
  EXPECT_EQ(Vector3::Project(v, Vector3::kZero), Vector3::kZero);
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::kZero), v);
}

TEST(Vector3, ApproxEqualUsesThePerComponentTolerance) {
  // The default tolerance accepts a difference near 1e-6 and rejects 1e-3, which the explicit 0.01
  // lets through.
  EXPECT_TRUE(math::ApproxEqual(Vector3{1.0f, 2.0f, 3.0f}, Vector3{1.000001f, 2.0f, 3.0f}));
  EXPECT_FALSE(math::ApproxEqual(Vector3{1.0f, 2.0f, 3.0f}, Vector3{1.0f, 2.0f, 3.001f}));
  EXPECT_TRUE(math::ApproxEqual(Vector3{1.0f, 2.0f, 3.0f}, Vector3{1.0f, 2.0f, 3.001f}, 0.01f));
}

TEST(Vector2, OperationsMatchTheThreeComponentForm) {
  const Vector2 a{3.0f, 4.0f};
  EXPECT_FLOAT_EQ(a.Magnitude(), 5.0f);
  EXPECT_EQ(Vector2::kZero.Normalized(), Vector2::kZero);
  EXPECT_TRUE(Near(a.Normalized(), Vector2{0.6f, 0.8f}));
  EXPECT_NEAR(Vector2::Angle(Vector2::kRight, Vector2::kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle(Vector2::kRight, {-1.0f, -1.0f}), 135.0f, 1e-4f);
  EXPECT_EQ(Vector2::MoveTowards(Vector2::kZero, a, 10.0f), a);
  // One unit out of a length of 5 is a fifth of a, the same point that normalizing gives.
  EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2::kZero, a, 1.0f), Vector2{0.6f, 0.8f}));
  EXPECT_TRUE(Near(Vector2::ClampMagnitude(a, 1.0f), Vector2{0.6f, 0.8f}));
  EXPECT_TRUE(Near(Vector2::Project(a, Vector2::kRight * 2.0f), Vector2{3.0f, 0.0f}));
  EXPECT_TRUE(Near(Vector2::ProjectOnPlane(a, Vector2::kRight), Vector2{0.0f, 4.0f}));
  EXPECT_EQ(Vector2::Lerp(Vector2::kZero, a, 3.0f), a);
  EXPECT_EQ(Vector2::Scale(a, {2.0f, -1.0f}), (Vector2{6.0f, -4.0f}));
  EXPECT_EQ(Vector2::Min(a, {5.0f, 1.0f}), (Vector2{3.0f, 1.0f}));
  EXPECT_EQ(Vector2::Max(a, {5.0f, 1.0f}), (Vector2{5.0f, 4.0f}));
  EXPECT_FLOAT_EQ(Vector2::Distance(a, Vector2::kZero), 5.0f);
}

TEST(Vector4, OperationsMatchTheThreeComponentForm) {
  const Vector4 a{1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_FLOAT_EQ(a.Magnitude(), 2.0f);
  EXPECT_EQ(Vector4::kZero.Normalized(), Vector4::kZero);
  EXPECT_TRUE(Near(a.Normalized(), Vector4{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_NEAR(Vector4::Angle({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}), 90.0f, 1e-4f);
  EXPECT_EQ(Vector4::MoveTowards(Vector4::kZero, a, 5.0f), a);
  EXPECT_TRUE(Near(Vector4::MoveTowards(Vector4::kZero, a, 1.0f), a * 0.5f));
  // a · 3 has length 6, so clamping to 1 divides it by 6 and leaves 0.5 in each component.
  EXPECT_TRUE(Near(Vector4::ClampMagnitude(a * 3.0f, 1.0f), a * 0.5f));
  // Dot product 4 over squared length 16 gives 0.25, and 0.25 · 4 = 1 in the last component.
  EXPECT_TRUE(Near(Vector4::Project(a, {0.0f, 0.0f, 0.0f, 4.0f}), Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(
      Near(Vector4::ProjectOnPlane(a, {0.0f, 0.0f, 0.0f, 4.0f}), Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
  EXPECT_EQ(Vector4::Lerp(Vector4::kZero, a, -2.0f), Vector4::kZero);
  EXPECT_EQ(Vector4::Dot(a, {1.0f, 2.0f, 3.0f, 4.0f}), 10.0f);
}

}  // namespace
