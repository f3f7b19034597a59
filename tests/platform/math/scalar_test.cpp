/*
 * Tests the scalar helpers behind the vector types: clamping, interpolation, wrapping, angle
 * differences, approximate comparison and SmoothDamp. Most use tables of ScalarCase rows, while
 * the SmoothDamp tests simulate frames, feeding value and velocity back into each call. Including
 * the tested header first also proves that it compiles without help from other includes.
 */
#include "math/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The fields a, b and c are the arguments in call order. Functions with two arguments leave c at 0
// and ignore it.
struct ScalarCase {
  float a, b, c;
  float expected;
};

TEST(Scalar, ClampAndLerpKeepToTheirRange) {
  EXPECT_EQ(math::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(math::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(math::Clamp(2.0f, 0.0f, 3.0f), 2.0f);
  EXPECT_EQ(math::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(math::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_EQ(math::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_EQ(math::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_EQ(math::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
}

TEST(Scalar, InverseLerp) {
  // A reversed range works: (12 - 20) / (10 - 20) = 0.8. Values outside the range clamp to 0 or 1,
  // and equal ends give 0 instead of dividing by zero.
  const std::vector<ScalarCase> cases = {
      {10.0f, 20.0f, 15.0f, 0.5f}, {10.0f, 20.0f, 30.0f, 1.0f}, {10.0f, 20.0f, 0.0f, 0.0f},
      {20.0f, 10.0f, 12.0f, 0.8f}, {5.0f, 5.0f, 5.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
    EXPECT_FLOAT_EQ(math::InverseLerp(c.a, c.b, c.c), c.expected);
  }
}

TEST(Scalar, MoveTowardsStopsAtTheTarget) {
  const std::vector<ScalarCase> cases = {
      {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, 10.0f, 20.0f, 10.0f}, {10.0f, 0.0f, 3.0f, 7.0f},
      {5.0f, 5.0f, 1.0f, 5.0f},  {0.1f, 0.3f, 0.2f, 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " by " << c.c);
    EXPECT_EQ(math::MoveTowards(c.a, c.b, c.c), c.expected);
  }
}

TEST(Scalar, RepeatWrapsIntoAHalfOpenRange) {
  // Negative input wraps upward: -0.5 in a length of 2 gives 1.5, where std::fmod would give -0.5.
  // A zero or negative length yields 0.
  const std::vector<ScalarCase> cases = {
      {5.5f, 2.0f, 0, 1.5f},  {-0.5f, 2.0f, 0, 1.5f}, {4.0f, 2.0f, 0, 0.0f},
      {-4.0f, 2.0f, 0, 0.0f}, {1.0f, 0.0f, 0, 0.0f},  {1.0f, -3.0f, 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Repeat(" << c.a << ", " << c.b << ")");
    EXPECT_FLOAT_EQ(math::Repeat(c.a, c.b), c.expected);
  }
  // Adding the length to -1e-8 rounds to exactly 1 in float, which would break the strict upper
  // bound.
  const float tiny_negative = math::Repeat(-1e-8f, 1.0f);
  EXPECT_GE(tiny_negative, 0.0f);
  EXPECT_LT(tiny_negative, 1.0f);
}

TEST(Scalar, PingPongBouncesBetweenZeroAndLength) {
  // The pattern repeats every 2 * length: 5.5 wraps to 1.5 in a period of 4, 3 folds back to 4 - 3
  // = 1, and -1 wraps to 3 and then folds to 1.
  const std::vector<ScalarCase> cases = {
      {0.0f, 2.0f, 0, 0.0f}, {1.0f, 2.0f, 0, 1.0f}, {2.0f, 2.0f, 0, 2.0f},  {3.0f, 2.0f, 0, 1.0f},
      {4.0f, 2.0f, 0, 0.0f}, {5.5f, 2.0f, 0, 1.5f}, {-1.0f, 2.0f, 0, 1.0f}, {3.0f, 0.0f, 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "PingPong(" << c.a << ", " << c.b << ")");
    EXPECT_FLOAT_EQ(math::PingPong(c.a, c.b), c.expected);
  }
}

TEST(Scalar, DeltaAngleIsTheShortestSignedTurn) {
  // Going from 10 to 350 is 340 forward, so the shorter way is -20. An exact half turn is reported
  // as +180, also when it starts out as 540.
  const std::vector<ScalarCase> cases = {
      {10.0f, 350.0f, 0, -20.0f}, {350.0f, 10.0f, 0, 20.0f},  {0.0f, 180.0f, 0, 180.0f},
      {0.0f, 540.0f, 0, 180.0f},  {0.0f, -190.0f, 0, 170.0f}, {720.0f, 10.0f, 0, 10.0f},
      {45.0f, 45.0f, 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "DeltaAngle(" << c.a << ", " << c.b << ")");
    EXPECT_NEAR(math::DeltaAngle(c.a, c.b), c.expected, 1e-4f);
  }
}

TEST(Scalar, ApproximatelyIsRelativeToMagnitude) {
  EXPECT_TRUE(math::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(math::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(math::Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(math::Approximately(0.0f, 1e-4f));
  // The allowed gap grows with the values, so 0.5 passes at a million and 2 does not. Near zero a
  // small absolute margin takes over, otherwise 1e-7 would never match 0.
  EXPECT_TRUE(math::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(math::Approximately(1e6f, 1e6f + 2.0f));
}

TEST(Scalar, DegreeRadianConstants) {
  EXPECT_FLOAT_EQ(180.0f * math::kDeg2Rad, math::kPi);
  EXPECT_FLOAT_EQ(math::kPi * math::kRad2Deg, 180.0f);
}

TEST(SmoothDamp, ApproachesTheTargetWithoutOvershoot) {
  float value = 0.0f;
  float velocity = 0.0f;
  float previous = value;
  for (int frame = 0; frame < 120; ++frame) {
    // SmoothDamp updates velocity through the reference, so the caller has to keep it between
    // frames. The 120 frames cover 2 seconds, several times the smoothing time of 0.3.
    value = math::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_GE(value, previous) << "frame " << frame;
    ASSERT_LE(value, 10.0f) << "frame " << frame;
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 0.01f);
  EXPECT_NEAR(velocity, 0.0f, 0.1f);
}

TEST(SmoothDamp, ALongStepLandsOnTheTargetAndStops) {
  // Already moving fast towards the target, and the step is ten times the smoothing time. The
  // result must stop at 10 with the velocity cleared, or the next call would carry it past.
  float velocity = 50.0f;
  const float value = math::SmoothDamp(9.0f, 10.0f, velocity, 0.1f, 1.0f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, MaxSpeedLimitsTheApproach) {
  float value = 0.0f;
  float velocity = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    value = math::SmoothDamp(value, 100.0f, velocity, 0.5f, 1.0f / 60.0f, 2.0f);
    ASSERT_LE(velocity, 2.0f + 1e-4f) << "frame " << frame;
  }
  // One second at a maximum speed of 2 covers less than 2 units; the lower bound proves that the
  // value moves at all.
  EXPECT_GT(value, 0.5f);
  EXPECT_LT(value, 2.0f);
}

TEST(SmoothDamp, ZeroDeltaTimeChangesNothing) {
  // A paused frame has to keep the velocity, and deriving a speed by dividing by a zero time step
  // would produce NaN or infinity.
  float velocity = 3.0f;
  EXPECT_EQ(math::SmoothDamp(1.0f, 10.0f, velocity, 0.3f, 0.0f), 1.0f);
  EXPECT_EQ(velocity, 3.0f);
}

}  // namespace
