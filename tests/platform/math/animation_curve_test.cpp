/*
 * Tests a keyframe curve that interpolates between keys using their tangents and holds the end
 * values outside them. Cases run from no keys and one key to several segments, checking values and
 * also slopes, which are measured numerically. Others cover editing: keys stay sorted by time, no
 * two share a time, and a refused edit leaves the curve as it was.
 */
#include "math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using math::AnimationCurve;
using math::Keyframe;

// Central difference over t - h to t + h. Near an end t must be at least h inside, or a sample
// falls in the flat clamped region and the slope comes out too small.
float Slope(const AnimationCurve& curve, float t, float h = 1e-3f) {
  return (curve.Evaluate(t + h) - curve.Evaluate(t - h)) / (2.0f * h);
}

TEST(AnimationCurve, EmptyIsZeroAndASingleKeyIsConstant) {
  AnimationCurve curve;
  EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(curve.Evaluate(12.0f), 0.0f);
  // The fields are time, value, incoming tangent and outgoing tangent. With a single key the
  // slopes 5 and -3 have nothing to shape.
  curve.AddKey({2.0f, 7.0f, 5.0f, -3.0f});
  for (float t : {-10.0f, 2.0f, 3.0f, 100.0f}) EXPECT_EQ(curve.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, LinearEvaluatesOnTheLineAndClampsOutside) {
  // The slope is (30 - 10) / (5 - 1) = 5, so at 4.5 the value is 10 + 3.5 * 5 = 27.5.
  const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 5.0f, 30.0f);
  struct Case {
    float t, value;
  };
  const std::vector<Case> cases = {
      {1.0f, 10.0f},
      {2.0f, 15.0f},
      {3.0f, 20.0f},
      {4.5f, 27.5f},
      {5.0f, 30.0f},
      {0.0f, 10.0f},
      {-50.0f, 10.0f},
      {6.0f, 30.0f},
      {1e9f, 30.0f},
      {-std::numeric_limits<float>::infinity(), 10.0f},
      {std::numeric_limits<float>::infinity(), 30.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-4f) << c.t;
}

TEST(AnimationCurve, EaseInOutIsHalfwayInTheMiddleAndFlatAtTheEnds) {
  const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
  EXPECT_NEAR(curve.Evaluate(1.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(Slope(curve, 1e-3f), 0.0f, 2e-3f);
  EXPECT_NEAR(Slope(curve, 2.0f - 1e-3f), 0.0f, 2e-3f);
  EXPECT_GT(Slope(curve, 1.0f), 0.5f);
  float previous = curve.Evaluate(0.0f);
  for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
    const float value = curve.Evaluate(t);
    EXPECT_GE(value, previous) << t;
    // The ease is symmetric about its midpoint, so values equally far from the two ends add up to
    // 1.
    EXPECT_NEAR(value + curve.Evaluate(2.0f - t), 1.0f, 1e-5f) << t;
    previous = value;
  }
}

TEST(AnimationCurve, SegmentsLeaveAndArriveWithTheirKeysTangents) {
  // The two 9s are the tangents facing away from the segment; they must have no influence on it.
  const AnimationCurve curve({{0.0f, 0.0f, 9.0f, 3.0f}, {2.0f, 1.0f, -2.0f, 9.0f}});
  EXPECT_NEAR(Slope(curve, 1e-3f, 1e-3f), 3.0f, 0.02f);
  EXPECT_NEAR(Slope(curve, 2.0f - 1e-3f, 1e-3f), -2.0f, 0.02f);
}

TEST(AnimationCurve, EvaluatesTheSegmentAroundTheTime) {
  AnimationCurve curve;
  curve.AddKey({0.0f, 0.0f, 10.0f, 10.0f});
  curve.AddKey({1.0f, 10.0f, 10.0f, -5.0f});
  curve.AddKey({3.0f, 0.0f, -5.0f, -5.0f});
  EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, 1e-5f);
  // The second segment falls from 10 to 0 over two units with matching tangents of -5, so it is a
  // straight line and passes 5 at its middle.
  EXPECT_NEAR(curve.Evaluate(2.0f), 5.0f, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(2.5f), 2.5f, 1e-5f);
}

TEST(AnimationCurve, KeysAddedOutOfOrderAreSorted) {
  AnimationCurve curve;
  // The result is the index the key has after sorting: 3 goes in at 0, then 1 takes 0 and pushes
  // it back, then 2 lands between them at 1.
  EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 0);
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 1);
  EXPECT_EQ(curve.AddKey(4.0f, 40.0f), 3);
  std::vector<float> times;
  for (const Keyframe& k : curve.Keys()) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(curve.Evaluate(2.0f), 20.0f);

  const AnimationCurve built({{5.0f, 1.0f, 0, 0}, {-1.0f, 2.0f, 0, 0}, {2.0f, 3.0f, 0, 0}});
  ASSERT_EQ(built.Keys().size(), 3u);
  EXPECT_EQ(built.Keys()[0].time, -1.0f);
  EXPECT_EQ(built.Keys()[2].time, 5.0f);
}

TEST(AnimationCurve, RefusesKeysAtTakenOrInvalidTimes) {
  AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
  EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 5.0f), -1);
  EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::infinity(), 5.0f), -1);
  ASSERT_EQ(curve.Keys().size(), 2u);
  // Still the first value, not 99: a taken time is refused rather than overwritten.
  EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  // Both ends fall on the same time, so just one key remains.
  EXPECT_EQ(AnimationCurve::Linear(2.0f, 3.0f, 2.0f, 4.0f).Keys().size(), 1u);
}

TEST(AnimationCurve, RemoveKey) {
  AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FALSE(curve.RemoveKey(2));
  EXPECT_FALSE(curve.RemoveKey(-1));
  EXPECT_TRUE(curve.RemoveKey(0));
  ASSERT_EQ(curve.Keys().size(), 1u);
  // The key left is (1, 1), and a single key gives its value at any time, even before its own.
  EXPECT_EQ(curve.Evaluate(0.0f), 1.0f);
}

TEST(AnimationCurve, ConstantAndSteppedSegmentsHoldTheirValue) {
  const AnimationCurve constant = AnimationCurve::Constant(0.0f, 4.0f, 2.5f);
  for (float t : {-1.0f, 0.0f, 1.3f, 4.0f, 9.0f}) EXPECT_EQ(constant.Evaluate(t), 2.5f) << t;
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite outgoing tangent marks a step: the value stays 1 right up to the next key and
  // jumps to 5 exactly at time 1.
  const AnimationCurve stepped({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}});
  EXPECT_EQ(stepped.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(stepped.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

}  // namespace
