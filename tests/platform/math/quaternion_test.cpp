/*
 * Fixes the rotation conventions and the edge cases of Quaternion: left-handed turns in degrees,
 * products that apply the right operand first, and Euler angles taken about z, then x, then y.
 * Most checks rotate known vectors or compare whole rotations, because q and -q stand for the same
 * rotation and different Euler triples can as well. Near therefore relies on an ApproxEqual that
 * accepts the negated form, while exact equality is kept for identity fallbacks and for arrival at
 * a target. Degenerate input such as zero vectors, parallel directions and zero quaternions has a
 * defined result in each constructor tested with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_expect.h"

namespace {

using math::Quaternion;
using math::Vector3;

TEST(Quaternion, AngleAxisRotatesVectorsInTheLeftHandedSense) {
  struct Case {
    float degrees;
    Vector3 axis;
    Vector3 v;
    Vector3 expected;
  };
  // Turning 90 degrees about up takes forward to right, which sets the handedness for the rest. A
  // turn of 120 degrees about (1, 1, 1) cycles the axes, x to y to z. The axis need not have unit
  // length, as the kUp * 7 entry shows, and a zero axis means no rotation.
  const std::vector<Case> cases = {
      {90.0f, Vector3::kUp, Vector3::kForward, Vector3::kRight},
      {90.0f, Vector3::kUp, Vector3::kRight, Vector3::kBack},
      {-90.0f, Vector3::kUp, Vector3::kForward, Vector3::kLeft},
      {90.0f, Vector3::kRight, Vector3::kForward, Vector3::kDown},
      {90.0f, Vector3::kRight, Vector3::kUp, Vector3::kForward},
      {90.0f, Vector3::kForward, Vector3::kUp, Vector3::kLeft},
      {90.0f, Vector3::kForward, Vector3::kRight, Vector3::kUp},
      {180.0f, Vector3::kUp, {1.0f, 2.0f, 3.0f}, {-1.0f, 2.0f, -3.0f}},
      {120.0f, {1.0f, 1.0f, 1.0f}, Vector3::kRight, Vector3::kUp},
      {90.0f, Vector3::kUp * 7.0f, Vector3::kForward, Vector3::kRight},
      {30.0f, Vector3::kZero, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
      {360.0f, Vector3::kRight, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " about " << testing::PrintToString(c.axis)
                                    << " of " << testing::PrintToString(c.v));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(c.degrees, c.axis) * c.v, c.expected));
  }
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst) {
  const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::kUp);
  const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::kRight);
  const Vector3 v{1.0f, 2.0f, 3.0f};
  EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
  // Pitch takes forward to down, and the yaw about up leaves that alone. In the swapped product
  // below, yaw takes forward to right, which the pitch about right leaves alone.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::kForward, Vector3::kDown));
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::kForward, Vector3::kRight));
  EXPECT_EQ(Quaternion::Identity() * yaw, yaw);
}

TEST(Quaternion, EulerTurnsAboutZThenXThenY) {
  // One angle at a time ties x, y and z to their axes before the order of combination is tested.
  EXPECT_TRUE(
      Near(Quaternion::Euler(90.0f, 0.0f, 0.0f), Quaternion::AngleAxis(90.0f, Vector3::kRight)));
  EXPECT_TRUE(
      Near(Quaternion::Euler(0.0f, 90.0f, 0.0f), Quaternion::AngleAxis(90.0f, Vector3::kUp)));
  EXPECT_TRUE(
      Near(Quaternion::Euler(0.0f, 0.0f, 90.0f), Quaternion::AngleAxis(90.0f, Vector3::kForward)));
  // z first turns up to left, then y turns left to forward; the other order would stay left.
  EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 90.0f, 90.0f) * Vector3::kUp, Vector3::kForward));
  const std::vector<Vector3> angles = {
      {30.0f, 45.0f, 60.0f}, {-20.0f, 200.0f, 10.0f}, {90.0f, 15.0f, -75.0f}};
  for (const Vector3& a : angles) {
    SCOPED_TRACE(testing::PrintToString(a));
    // The product reads right to left: z acts first and y last.
    const Quaternion composed = Quaternion::AngleAxis(a.y, Vector3::kUp) *
                                Quaternion::AngleAxis(a.x, Vector3::kRight) *
                                Quaternion::AngleAxis(a.z, Vector3::kForward);
    EXPECT_TRUE(Near(Quaternion::Euler(a), composed));
  }
}

// Away from x = 90 and x = -90 the decomposition is unique once x lies between them, so the angles
// themselves can be compared. Each is wrapped into 0 to 360: -30 comes back as 330 and 370 as 10.
// The tolerance is wide because precision drops close to the poles, as with 89 and -89.5.
TEST(Quaternion, EulerAnglesReturnsTheWrappedAnglesAwayFromThePoles) {
  struct Case {
    Vector3 in, out;
  };
  const std::vector<Case> cases = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
      {{-30.0f, -45.0f, -60.0f}, {330.0f, 315.0f, 300.0f}},
      {{10.0f, 370.0f, 0.0f}, {10.0f, 10.0f, 0.0f}},
      {{89.0f, 179.0f, -179.0f}, {89.0f, 179.0f, 181.0f}},
      {{-89.5f, 1.0f, 359.0f}, {270.5f, 1.0f, 359.0f}},
      {{0.0f, 720.0f, -360.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_TRUE(Near(Quaternion::Euler(c.in).EulerAngles(), c.out, 1e-3f));
  }
}

TEST(Quaternion, EulerAnglesRoundTripsEveryRotationIncludingThePoles) {
  // At x = 90 or -90 the y and z turns share an axis, so many triples give one rotation. Beyond
  // the poles a triple has a twin: {120, 0, 0} is the same rotation as {60, 180, 180}. For both
  // reasons this test compares rotations, not angles.
  std::vector<Vector3> angles = {
      {90.0f, 30.0f, 40.0f},  {-90.0f, 10.0f, 20.0f}, {270.0f, 0.0f, 55.0f},
      {90.0f, 0.0f, 0.0f},    {120.0f, 0.0f, 0.0f},   {180.0f, 180.0f, 180.0f},
      {89.9999f, 5.0f, 6.0f}, {-89.999f, 7.0f, 8.0f},
  };
  // Bounds and steps are whole numbers that a float holds exactly, so the x loop hits both poles
  // and 180 without drift. The grid adds 9 * 11 * 9 = 891 triples.
  for (float x = -180.0f; x <= 180.0f; x += 45.0f) {
    for (float y = -170.0f; y <= 360.0f; y += 53.0f) {
      for (float z = -160.0f; z <= 360.0f; z += 61.0f) angles.push_back({x, y, z});
    }
  }
  for (const Vector3& a : angles) {
    SCOPED_TRACE(testing::PrintToString(a));
    const Quaternion q = Quaternion::Euler(a);
    const Vector3 back = q.EulerAngles();
    for (float component : {back.x, back.y, back.z}) {
      EXPECT_GE(component, 0.0f);
      // The upper bound is strict: adding 360 to a tiny negative angle such as -1e-6 rounds to 360
      // in float, and that must not be returned.
      EXPECT_LT(component, 360.0f);
    }
    EXPECT_TRUE(Near(Quaternion::Euler(back), q));
  }
}

// With any_up, up is parallel to forward (or zero) and every perpendicular up is as close.
void ExpectValidLook(Quaternion q, Vector3 forward, Vector3 up, bool any_up) {
  EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
  // Forward may have any length, so it is normalised before the comparison.
  EXPECT_TRUE(Near(q * Vector3::kForward, forward.Normalized()));
  const Vector3 rotated_up = q * Vector3::kUp;
  EXPECT_NEAR(Vector3::Dot(rotated_up, forward.Normalized()), 0.0f, 1e-5f);
  if (!any_up) {
    // The closest up is the requested one with its forward part removed. For forward (1, 1, 1) and
    // up (0, 1, 0) that is (-1/3, 2/3, -1/3), then normalised. For a parallel or zero up this
    // projection vanishes, hence the any_up guard.
    EXPECT_TRUE(Near(rotated_up, Vector3::ProjectOnPlane(up, forward).Normalized()));
  }
}

TEST(Quaternion, LookRotationFacesForwardWithTheClosestUp) {
  struct Case {
    Vector3 forward, up;
    bool any_up;
  };
  // The entry with up (1, 1e-5, 0) is nearly parallel to forward but still defines an up of (0, 1,
  // 0), so the fallback for parallel vectors must not start that early. The entries marked true do
  // need the fallback, and only perpendicularity is checked for them.
  const std::vector<Case> cases = {
      {Vector3::kForward, Vector3::kUp, false},
      {Vector3::kRight, Vector3::kUp, false},
      {Vector3::kBack, Vector3::kUp, false},
      {{1.0f, 1.0f, 1.0f}, Vector3::kUp, false},
      {{1.0f, 2.0f, 3.0f}, {0.2f, 1.0f, 0.0f}, false},
      {{0.0f, -1.0f, 0.01f}, Vector3::kUp, false},
      {Vector3::kForward, Vector3::kRight * 3.0f, false},
      {{1.0f, 0.0f, 0.0f}, {1.0f, 1e-5f, 0.0f}, false},
      {Vector3::kUp, Vector3::kUp, true},
      {Vector3::kDown, Vector3::kUp, true},
      {{0.0f, 5.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, true},
      {Vector3::kForward, Vector3::kForward, true},
      {Vector3::kBack, Vector3::kForward, true},
      {Vector3::kRight, Vector3::kZero, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.forward) + " up " + testing::PrintToString(c.up));
    ExpectValidLook(Quaternion::LookRotation(c.forward, c.up), c.forward, c.up, c.any_up);
  }
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::kForward), Quaternion::Identity()));
  EXPECT_TRUE(
      Near(Quaternion::LookRotation(Vector3::kRight), Quaternion::AngleAxis(90.0f, Vector3::kUp)));
}

TEST(Quaternion, LookRotationStraightUpPitchesTheIdentityFrame) {
  // Looking straight up is a pitch of -90 degrees about right, which carries up to back; looking
  // down pitches by +90 and carries up to forward. This pins the choice that the any_up cases
  // leave open.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::kUp) * Vector3::kUp, Vector3::kBack));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::kDown) * Vector3::kUp, Vector3::kForward));
}

TEST(Quaternion, LookRotationOfZeroForwardIsIdentity) {
  // A zero forward names no direction, so the result is the identity rather than NaN.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::kZero), Quaternion::Identity());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
  struct Case {
    Vector3 from, to;
  };
  // Lengths differ on purpose, since only directions count. For opposite vectors the cross product
  // is zero and gives no axis, so a perpendicular one has to be picked; any such axis passes.
  const std::vector<Case> cases = {
      {Vector3::kForward, Vector3::kRight},      {Vector3::kUp, {1.0f, 1.0f, 0.0f}},
      {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 2.0f}}, {Vector3::kRight, Vector3::kRight * 4.0f},
      {Vector3::kForward, Vector3::kBack},       {Vector3::kUp, Vector3::kDown},
      {Vector3::kRight, Vector3::kLeft},         {{1.0f, 2.0f, 3.0f}, {-1.0f, -2.0f, -3.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from) + " to " + testing::PrintToString(c.to));
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    // Matching the angle between the vectors rules out an extra twist about the target direction,
    // which the check above would not notice.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::kZero, Vector3::kUp), Quaternion::Identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(30.0f, 70.0f, -20.0f);
  const Vector3 v{1.0f, -2.0f, 5.0f};
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(Near(q * Quaternion::Inverse(q), Quaternion::Identity()));
  // The inverse divides by the squared length: 2 / 4 = 0.5. Negating x, y and z alone would leave
  // w at 2 and hold only for unit quaternions.
  EXPECT_TRUE(Near(Quaternion::Inverse({0.0f, 0.0f, 0.0f, 2.0f}), {0.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(Quaternion::Inverse({0.0f, 0.0f, 0.0f, 0.0f}), Quaternion::Identity());
}

TEST(Quaternion, NormalizedHasUnitLengthAndZeroBecomesIdentity) {
  const Quaternion q = Quaternion{1.0f, 2.0f, 3.0f, 4.0f}.Normalized();
  EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
  EXPECT_EQ(Quaternion({0.0f, 0.0f, 0.0f, 0.0f}).Normalized(), Quaternion::Identity());
}

TEST(Quaternion, AngleIsTheShortestTurnBetweenRotations) {
  const Quaternion a = Quaternion::AngleAxis(30.0f, {1.0f, 2.0f, 3.0f});
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), a), 30.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Identity()), 30.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(a, a), 0.0f, 1e-6f);
  // All four components negated is the same rotation, so the angle is 0 and not 360. Likewise 270
  // degrees counts as 90 the other way round.
  EXPECT_NEAR(Quaternion::Angle(a, {-a.x, -a.y, -a.z, -a.w}), 0.0f, 1e-4f);
  EXPECT_NEAR(
      Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(270.0f, Vector3::kUp)), 90.0f,
      1e-4f);
  // Guards small angles. The dot product here is the cosine of 0.005 degrees, about 1 - 3.8e-9,
  // which rounds to 1 in float, so an arc cosine of it would report 0.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::kUp)),
              0.01f, 1e-5f);
}

TEST(Quaternion, SlerpAndLerpFollowTheShorterArc) {
  const Quaternion start = Quaternion::Identity();
  const Quaternion end = Quaternion::AngleAxis(90.0f, Vector3::kUp);
  // The same rotation as end, but with a negative dot product against start; blending without a
  // sign flip would take the long way round.
  const Quaternion flipped{-end.x, -end.y, -end.z, -end.w};
  const Quaternion half = Quaternion::AngleAxis(45.0f, Vector3::kUp);
  EXPECT_TRUE(Near(Quaternion::Slerp(start, end, 0.5f), half));
  EXPECT_TRUE(Near(Quaternion::Slerp(start, flipped, 0.5f), half));
  EXPECT_TRUE(
      Near(Quaternion::Slerp(start, end, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::kUp)));
  EXPECT_TRUE(Near(Quaternion::Slerp(start, end, 2.0f), end));
  EXPECT_TRUE(Near(Quaternion::Slerp(start, end, -1.0f), start));
  // Without clamping, twice the 90 degree arc continues to 180.
  EXPECT_TRUE(Near(Quaternion::SlerpUnclamped(start, end, 2.0f),
                   Quaternion::AngleAxis(180.0f, Vector3::kUp)));
  // Lerp is compared only at the midpoint, where symmetry makes a normalised component blend equal
  // to Slerp.
  EXPECT_TRUE(Near(Quaternion::Lerp(start, end, 0.5f), half));
  EXPECT_TRUE(Near(Quaternion::Lerp(start, flipped, 0.5f), half));
  // Equal ends have a zero angle between them, where the usual slerp formula would divide by
  // sin(0).
  EXPECT_TRUE(Near(Quaternion::Slerp(end, end, 0.3f), end));
}

TEST(Quaternion, RotateTowardsStepsAndStopsExactlyAtTheTarget) {
  // 97 is not a multiple of the step: nine steps of 10 reach 90, and the tenth has only 7 left to
  // cover.
  const Quaternion target = Quaternion::AngleAxis(97.0f, {0.0f, 1.0f, 1.0f});
  Quaternion current = Quaternion::Identity();
  for (int step = 1; step <= 9; ++step) {
    current = Quaternion::RotateTowards(current, target, 10.0f);
    ASSERT_NEAR(Quaternion::Angle(Quaternion::Identity(), current),
                10.0f * static_cast<float>(step), 1e-3f);
    ASSERT_NEAR(Quaternion::Angle(current, target), 97.0f - 10.0f * static_cast<float>(step),
                1e-3f);
  }
  current = Quaternion::RotateTowards(current, target, 10.0f);
  // The final step must return the target itself, so that callers can test for arrival with ==.
  EXPECT_EQ(current, target);
  EXPECT_EQ(Quaternion::RotateTowards(current, target, 10.0f), target);
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::Identity(), target, 500.0f), target);
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::Identity(), target, 0.0f),
            Quaternion::Identity());
}

TEST(Quaternion, EqualityIsExactAndApproxEqualTreatsNegatedAsTheSame) {
  const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
  const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
  EXPECT_NE(q, negated);
  EXPECT_TRUE(math::ApproxEqual(q, negated));
  EXPECT_TRUE(Near(q * Vector3::kForward, negated * Vector3::kForward));
  // The two differ by a turn of 0.1 degrees. Their dot product is only about 4e-7 below 1, so an
  // ApproxEqual that compared the dot product with a loose tolerance would miss it.
  EXPECT_FALSE(math::ApproxEqual(q, Quaternion::Euler(10.0f, 20.0f, 30.1f)));
  EXPECT_EQ(Quaternion{}, Quaternion::Identity());
}

}  // namespace
